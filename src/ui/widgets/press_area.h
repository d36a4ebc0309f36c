#pragma once

#include "ui/widgets/control_item.h"

// The pointer and keyboard half of a button, without the controls library (loading it costs a
// noticeable share of start-up): pressed while the left button or Space is held over it,
// clicked when either is let go over it, focused by Tab and by a click as `focusPolicy` says.
class KlPressArea : public KlControlItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Qt::FocusPolicy focusPolicy READ focusPolicy WRITE setFocusPolicy NOTIFY focusPolicyChanged)

public:
    explicit KlPressArea(QQuickItem *parent = nullptr);

    Qt::FocusPolicy focusPolicy() const { return m_focusPolicy; }
    void setFocusPolicy(Qt::FocusPolicy policy);

signals:
    void focusPolicyChanged();
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseUngrabEvent() override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void itemChange(ItemChange change, const ItemChangeData &data) override;

private:
    // A press ends in a click only if it is still over the area when let go.
    void release(bool click);

    Qt::FocusPolicy m_focusPolicy = Qt::StrongFocus;
    bool m_spaceHeld = false;
};
