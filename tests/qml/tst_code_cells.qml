import QtQuick
import QtTest
import Korvalink

Item {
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

        function init() { code = ""; completions = 0 }

        function test_onlyDigitsAndSixCompleteAtOnce() {
            mouseClick(cells)
            keyClick("1"); keyClick("a"); keyClick("2"); keyClick("-"); keyClick("3")
            compare(code, "123")
            compare(completions, 0)
            keyClick("4"); keyClick("5")
            compare(completions, 0)
            keyClick("6")
            compare(code, "123456")
            compare(completions, 1)
            keyClick("7") // a seventh digit does not fit
            compare(code, "123456")
        }

        function test_clearedFromOutsideEmptiesTheCells() {
            mouseClick(cells)
            keyClick("9")
            compare(code, "9")
            code = ""
            keyClick("8")
            compare(code, "8")
        }
    }
}
