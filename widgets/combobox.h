#pragma once

#include <QComboBox>

class LineEdit;
class QToolButton;

// A combo box that looks like a label: a read-only, frameless line edit covers the whole
// box, a click anywhere opens the pick list (unless popups are disabled), and an optional
// checkable selection marker sits on the right-hand side. Assistive technology hears the box's
// own accessible name, reaches the marker as a child and finds the current item as the pick
// list's selected item, also while the list is closed: see ComboBoxAccessible.
class ComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit ComboBox(QWidget* parent = nullptr);

    void setPopupEnabled(bool enabled);
    bool isPopupEnabled() const { return m_popupEnabled; }
    void setMarkerVisible(bool visible);
    bool isMarkerVisible() const;
    // Checks or unchecks the marker without emitting selectedChanged().
    void setMarkerChecked(bool checked);
    bool isMarkerChecked() const;
    void setTextAlignment(Qt::Alignment alignment);
    // Applies the font to the box, its line edit and its pick list.
    void setFont(const QFont& font);

    void hidePopup() override;

    LineEdit* innerLineEdit() const { return m_lineEdit; }
    QToolButton* marker() const { return m_selBtn; }

    // True while the current item changes because of one step of the user through the closed
    // box (an arrow, page, Home or End key, or a wheel notch), so that a listener can wait for
    // the user to stop stepping instead of acting on every item passed.
    bool isStepping() const { return m_stepping; }

signals:
    // The user toggled the selection marker (click or accessibility toggle).
    void selectedChanged(bool isChecked);
    // The user is done with the box for now: Return or Enter on the closed box, or the box
    // lost the keyboard focus or was hidden.
    void stepsEnded();

public slots:
    void lineEditReleased();
    void doSelBtnClicked(bool checked);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateGeometries();
    // Selects the current item in the closed pick list (nothing without one).
    void selectCurrentItem();
    void updateLineEditMargins();
    // A left-aligned text longer than its room (a long speaker role on a small window) is
    // drawn in a smaller font rather than cut.
    void fitText();

    bool m_popupEnabled = true;
    bool m_stepping = false;
    QToolButton* m_selBtn = nullptr;
    LineEdit* m_lineEdit = nullptr;
};
