#!/usr/bin/python3
"""Walks the running program through the accessibility bus, as a screen-reader user would.

Each step of WALK names what must be on screen (role, name, and the states that matter),
optionally what to do there (an accessible action, a key), and what the screen must show
afterwards. Across every screen: each shown interactive node has a name, no empty alert is
exposed, and static text is not offered as a keyboard stop.
"""
import subprocess
import sys
import time

import pyatspi

INTERACTIVE = {"push button", "page tab", "text", "password text", "toggle button", "check box",
               "slider", "combo box", "menu item"}
TIMEOUT = 20.0


class WalkError(Exception):
    pass


def application():
    end = time.time() + TIMEOUT
    while time.time() < end:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == "Korvalink":
                return app
        time.sleep(0.2)
    raise WalkError("the program never appeared on the accessibility bus")


class Seen:
    """One node as it was read: the screen may change under the walk, and a node that has
    gone raises on every later question."""

    def __init__(self, node):
        self.node = node
        self.role = node.getRoleName()
        self.name = node.name
        self.states = node.getState()

    def has(self, state):
        return self.states.contains(state)

    def __eq__(self, other):
        return isinstance(other, Seen) and self.node == other.node


def shown(node):
    """Every node on screen below `node`, depth first, as read now."""
    try:
        children = list(node)
    except Exception:  # the node went away while walking
        return
    for child in children:
        if child is None:
            continue
        try:
            seen = Seen(child)
        except Exception:
            continue
        if not seen.has(pyatspi.STATE_SHOWING) and seen.role not in ("filler", "panel"):
            continue
        yield seen
        yield from shown(child)


def describe(seen):
    return f"[{seen.role}] {seen.name!r}"


def find(app, role, name, timeout=TIMEOUT, gone=False):
    """The shown node with this role and name, once it appears (or None once it has gone)."""
    end = time.time() + timeout
    while time.time() < end:
        match = next((n for n in shown(app) if n.role == role and n.name == name), None)
        if (match is None) == gone:
            return match
        time.sleep(0.2)
    on_screen = "\n  ".join(describe(n) for n in shown(app))
    raise WalkError(f"[{role}] {name!r} {'still shown' if gone else 'never shown'}; on screen:\n  {on_screen}")


def press(app, role, name):
    node = find(app, role, name).node
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    # A screen reader runs the first action: pressing is that one.
    if not names or names[0] != "Press":
        raise WalkError(f"{describe(node)} does not offer Press first: {names}")
    action.doAction(0)


def key(name):
    """A real key press on the program's window (through XTEST, like a keyboard)."""
    subprocess.run(["xdotool", "key", name], check=True)
    time.sleep(0.3)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "20", text], check=True)
    time.sleep(0.3)


def focused(app):
    """The innermost focused node: focus scopes around it count as focused too."""
    inner = None
    for node in shown(app):
        if node.has(pyatspi.STATE_FOCUSED):
            inner = node
    return inner


def tab_to_next(app):
    """Presses Tab and waits (the bus reports focus a little later) for the focus to move."""
    before = focused(app)
    key("Tab")
    end = time.time() + 3
    while time.time() < end:
        node = focused(app)
        if node is not None and node != before:
            return node
        time.sleep(0.1)
    return focused(app)


def tab_until(app, name, most=40):
    """Presses Tab until the keyboard is on `name`: what lies below the fold must scroll in."""
    for _ in range(most):
        node = tab_to_next(app)
        if node is not None and node.name == name:
            return
    raise WalkError(f"Tab never reached {name!r}")


def check_screen(app, step):
    for expected in step.get("shows", []):
        role, name, states = expected[0], expected[1], expected[2:]
        # States follow the screen a moment later on the bus: they are given a few seconds.
        end = time.time() + 5
        while True:
            node = find(app, role, name)
            wrong = [state for state in states
                     if node.has(getattr(pyatspi, "STATE_" + state.lstrip("!").upper())) == state.startswith("!")]
            if not wrong:
                break
            if time.time() > end:
                raise WalkError(f"{describe(node)} has the wrong states: {wrong}")
            time.sleep(0.2)
    for node in shown(app):
        role = node.role
        if role in INTERACTIVE and node.has(pyatspi.STATE_ENABLED) and not node.name:
            raise WalkError(f"an unnamed {role} is shown in step {step['name']!r}")
        if role in ("alert", "notification") and not node.name:
            raise WalkError(f"an empty alert is exposed in step {step['name']!r}")
        if role in ("label", "static", "heading") and node.has(pyatspi.STATE_FOCUSABLE):
            raise WalkError(f"static text {describe(node)} is offered as a keyboard stop")


def run_step(app, step):
    for action in step.get("do", []):
        kind = action[0]
        if kind == "press":
            press(app, action[1], action[2])
        elif kind == "key":
            key(action[1])
        elif kind == "type":
            type_text(action[1])
        elif kind == "wait":
            time.sleep(action[1])
        elif kind == "tab_to":
            tab_until(app, action[1])
    for role, name in step.get("gone", []):
        find(app, role, name, gone=True)
    check_screen(app, step)
    if "focus" in step:
        end = time.time() + 5
        node = focused(app)
        while time.time() < end and (node is None or node.name != step["focus"]):
            time.sleep(0.2)
            node = focused(app)
        if node is None or node.name != step["focus"]:
            raise WalkError(f"the keyboard is on {describe(node) if node else 'nothing'}, not {step['focus']!r}")
    if "tab_stays_in" in step:
        role, name = step["tab_stays_in"]
        dialog = find(app, role, name)
        visited = set()
        for _ in range(8):
            node = tab_to_next(app)
            inside = node is not None and any(a == dialog.node for a in ancestors(node.node))
            if not inside:
                raise WalkError(f"Tab left the {name!r} dialog for {describe(node) if node else 'nothing'}")
            visited.add(node.name)
        if len(visited) < 2:
            raise WalkError(f"Tab did not move between the rows of {name!r}: {sorted(visited)}")
    if "tab_order" in step:
        seen = []
        for _ in step["tab_order"]:
            node = tab_to_next(app)
            seen.append(node.name if node else None)
        if seen != step["tab_order"]:
            raise WalkError(f"keyboard order {seen} instead of {step['tab_order']}")


def ancestors(node):
    try:
        parent = node.parent
        while parent is not None:
            yield parent
            parent = parent.parent
    except Exception:  # gone while walking up
        return


COUNTRY_AUTO = "Страна: автовыбор. Нажмите, чтобы сменить"
TABS = ["VPN", "Подписка", "Поддержка", "Профиль"]

WALK = [
    {"name": "onboarding",
     "shows": [("heading", "Интернет без границ в\u00a0одно\u00a0нажатие"), ("push button", "Начать", "focusable")],
     "focus": "Начать"},
    {"name": "sign-in", "do": [("press", "push button", "Начать")],
     "shows": [("push button", "Войти через Telegram"), ("push button", "Войти по личной ссылке"),
               ("push button", "Другой способ входа")]},
    {"name": "other ways", "do": [("press", "push button", "Другой способ входа")],
     "shows": [("push button", "По номеру телефона"), ("push button", "Это телевизор — войти по коду")]},
    {"name": "phone", "do": [("press", "push button", "По номеру телефона")],
     "shows": [("text", "Номер телефона", "focusable"), ("push button", "Получить код"), ("push button", "Назад")],
     "focus": "Номер телефона"},
    {"name": "code", "do": [("type", "+79990001122"), ("press", "push button", "Получить код")],
     "shows": [("text", "Код из сообщения", "focusable"), ("push button", "Войти"), ("push button", "Другой номер")],
     "focus": "Код из сообщения"},
    {"name": "another number", "do": [("press", "push button", "Другой номер")],
     "shows": [("text", "Номер телефона")]},
    {"name": "back from phone", "do": [("press", "push button", "Назад")],
     "shows": [("push button", "Войти по личной ссылке")]},
    {"name": "personal link", "do": [("press", "push button", "Войти по личной ссылке")],
     "shows": [("push button", "Вставить ссылку"), ("text", "Личная ссылка"), ("push button", "Войти")]},
    {"name": "back from link", "do": [("press", "push button", "Назад")],
     "shows": [("push button", "Другой способ входа")]},
    {"name": "television", "do": [("press", "push button", "Другой способ входа"),
                                  ("press", "push button", "Это телевизор — войти по коду")],
     "shows": [("push button", "Назад")]},
    {"name": "back from television", "do": [("press", "push button", "Назад")],
     "shows": [("push button", "Войти через Telegram")]},
    # The development service confirms a Telegram sign-in by itself after a few polls.
    {"name": "signed in through Telegram", "do": [("press", "push button", "Войти через Telegram")],
     "shows": [("push button", "Подключить VPN", "focusable"), ("push button", COUNTRY_AUTO),
               ("page tab", "VPN", "selected")],
     "focus": "Подключить VPN", "tab_order": [COUNTRY_AUTO, "VPN", "Подписка"]},
    {"name": "chooser", "do": [("press", "push button", COUNTRY_AUTO)],
     "shows": [("dialog", "Выберите страну", "modal"), ("heading", "Выберите страну"),
               ("push button", "Автовыбор"), ("push button", "Германия"),
               ("push button", "США", "!enabled"),  # "Временно недоступен"
               ("push button", "Подключить VPN", "!enabled")],  # under the modal chooser
     "tab_stays_in": ("dialog", "Выберите страну")},
    {"name": "a country chosen", "do": [("press", "push button", "Германия")],
     "gone": [("dialog", "Выберите страну")],
     "shows": [("push button", "Страна: Германия. Нажмите, чтобы сменить")]},
    {"name": "escape closes the chooser",
     "do": [("press", "push button", "Страна: Германия. Нажмите, чтобы сменить"), ("key", "Escape")],
     "gone": [("dialog", "Выберите страну")],
     "shows": [("push button", "Подключить VPN")],
     "focus": "Страна: Германия. Нажмите, чтобы сменить"},
    # No proxy core here: the connect fails and the remedy is offered.
    {"name": "connect fails", "do": [("press", "push button", "Подключить VPN")],
     "shows": [("push button", "Попробовать ещё"), ("push button", "Не получается? Написать в поддержку")]},
    {"name": "devices", "do": [("press", "page tab", "Подписка"), ("tab_to", "Подключить устройство")],
     "shows": [("heading", "Устройства, 4 из 5"), ("push button", "Отключить устройство Samsung TV"),
               ("push button", "Подключить устройство")]},
    {"name": "unbind asks first", "do": [("press", "push button", "Отключить устройство Samsung TV")],
     "shows": [("dialog", "Отключить «Samsung TV»?", "modal"), ("push button", "Отмена"), ("push button", "Отключить")],
     "focus": "Отмена", "tab_stays_in": ("dialog", "Отключить «Samsung TV»?")},
    {"name": "unbind cancelled", "do": [("press", "push button", "Отмена")],
     "gone": [("dialog", "Отключить «Samsung TV»?")],
     "shows": [("push button", "Отключить устройство Samsung TV")]},
    {"name": "approval", "do": [("press", "push button", "Подключить устройство")],
     "shows": [("dialog", "Подключить устройство", "modal"), ("text", "Код с экрана устройства", "focusable"),
               ("push button", "Подключить")],
     "focus": "Код с экрана устройства", "tab_stays_in": ("dialog", "Подключить устройство")},
    {"name": "approval cancelled", "do": [("key", "Escape")],
     "gone": [("dialog", "Подключить устройство")],
     "focus": "Подключить устройство"},
    # The router page opens and closes; nothing here probes the network.
    {"name": "router page", "do": [("press", "page tab", "Профиль"),
                                   ("press", "push button", "VPN на роутер. Весь дом под защитой без приложения на каждом устройстве")],
     "shows": [("heading", "VPN на роутер"), ("push button", "Проверить мой роутер"), ("push button", "Назад")]},
    {"name": "router page closed", "do": [("press", "push button", "Назад")],
     "gone": [("heading", "VPN на роутер")],
     "shows": [("page tab", "Профиль", "selected")]},
] + [
    {"name": f"tab {tab}", "do": [("press", "page tab", tab)],
     "shows": [("page tab", tab, "selected")] + [("page tab", other, "!selected") for other in TABS if other != tab]}
    for tab in TABS[1:] + TABS[:1]
]


def main():
    app = application()
    for step in WALK:
        try:
            run_step(app, step)
        except WalkError as error:
            print(f"FAIL {step['name']}: {error}")
            return 1
        print(f"ok   {step['name']}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
