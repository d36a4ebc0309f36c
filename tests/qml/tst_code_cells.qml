import QtQuick
import QtTest
import Korvalink

Item {
    id: scene
    width: 420
    height: 200
    property string code
    property int completions: 0

    CodeCells {
        id: cells
        width: 400
        text: parent.code
        onEdited: digits => parent.code = digits
        onCompleted: parent.completions++
    }

    TestCase {
        name: "CodeCells"
        when: windowShown

        function init() { scene.code = ""; scene.completions = 0 }

        function test_onlyDigitsAndSixCompleteAtOnce() {
            mouseClick(cells)
            keyClick("1"); keyClick("a"); keyClick("2"); keyClick("-"); keyClick("3")
            compare(scene.code, "123")
            compare(scene.completions, 0)
            keyClick("4"); keyClick("5")
            compare(scene.completions, 0)
            keyClick("6")
            compare(scene.code, "123456")
            compare(scene.completions, 1)
            keyClick("7") // a seventh digit does not fit
            compare(scene.code, "123456")
        }

        function test_clearedFromOutsideEmptiesTheCells() {
            mouseClick(cells)
            keyClick("9")
            compare(scene.code, "9")
            scene.code = ""
            keyClick("8")
            compare(scene.code, "8")
        }
    }
}
