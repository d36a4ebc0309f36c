import QtQuick
import QtTest
import Korvalink

// The emblem's satellites run around a 112 × 64 ellipse in the order lock, globe, bolt,
// shield, growing and brightening in its lower half; the logo pulses seven times a turn.
Item {
    id: scene
    width: 300
    height: 300

    OrbitHero { id: hero }

    TestCase {
        name: "OrbitHero"
        when: windowShown

        function satellites() {
            const found = []
            for (let i = 0; i < hero.children.length; ++i)
                if (hero.children[i].modelData !== undefined)
                    found.push(hero.children[i])
            return found
        }
        function centreOf(item) { return Qt.point(item.x + item.width / 2 - hero.width / 2, item.y + item.height / 2 - hero.height / 2) }
        function logo() {
            for (let i = 0; i < hero.children.length; ++i)
                if (hero.children[i].size === 96)
                    return hero.children[i]
            return null
        }

        function test_sizeAndOrder() {
            compare(hero.width, 260)
            compare(hero.height, 220)
            compare(satellites().map(s => s.modelData), ["lock", "globe", "bolt", "shield"])
            for (const s of satellites()) {
                compare(s.width, 52)
                compare(s.border.color, Qt.color("#29FFFFFF"))
            }
        }

        function test_positionsScaleAndOpacity_data() {
            // [phase, satellite, dx, dy, scale, opacity]
            return [
                { tag: "lock at the right", phase: 0, i: 0, dx: 112, dy: 0, scale: 0.925, opacity: 0.775 },
                { tag: "globe nearest", phase: 0, i: 1, dx: 0, dy: 64, scale: 1.05, opacity: 1 },
                { tag: "bolt at the left", phase: 0, i: 2, dx: -112, dy: 0, scale: 0.925, opacity: 0.775 },
                { tag: "shield farthest", phase: 0, i: 3, dx: 0, dy: -64, scale: 0.8, opacity: 0.55 },
                { tag: "lock nearest a quarter on", phase: 0.25, i: 0, dx: 0, dy: 64, scale: 1.05, opacity: 1 },
            ]
        }
        function test_positionsScaleAndOpacity(row) {
            hero.phase = row.phase
            const s = satellites()[row.i]
            const c = centreOf(s)
            fuzzyCompare(c.x, row.dx, 0.001)
            fuzzyCompare(c.y, row.dy, 0.001)
            fuzzyCompare(s.scale, row.scale, 0.001)
            fuzzyCompare(s.opacity, row.opacity, 0.001)
        }

        function test_logoPulsesSevenTimesATurn() {
            hero.phase = 1 / 28 // a quarter of the first pulse
            fuzzyCompare(logo().scale, 1.04, 0.0001)
            hero.phase = 0.5
            fuzzyCompare(logo().scale, 1, 0.0001)
        }
    }
}
