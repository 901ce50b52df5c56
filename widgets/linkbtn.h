#pragma once

#include <QWidget>

class QPushButton;
class QToolButton;

// Link button of an output strip. It shows the channel's link group as an image when the
// link is on and the unlinked image (group 0) when it is off; clicking it toggles the link.
// Both inner buttons fill the widget; the image button lies on top.
class LinkBtn : public QWidget
{
    Q_OBJECT
public:
    explicit LinkBtn(QWidget* parent = nullptr);

    // The channel's configured link group (0 = none). Setting it emits nothing; while the
    // link is on the shown group follows it.
    int group() const { return m_group; }
    void setGroup(int group);

    // 0 while the link is off, else group().
    int shownGroup() const { return m_shownGroup; }
    bool isLinkOn() const { return m_shownGroup != 0; }
    // Switches the link without emitting anything.
    void setLinkOn(bool on);

    QPushButton* groupButton() const { return m_groupBtn; }
    QToolButton* linkOnButton() const { return m_linkOnBtn; }

    // Style sheet of the image button for a shown group (images exist for 0..9).
    static QString groupStyleSheet(int shownGroup);

signals:
    void linkGroupChanged();
    void linkOnChanged();

public slots:
    void _onLinkGroupBtnClicked();

protected:
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void _onLinkOnBtnClicked(bool checked);

private:
    void setShownGroup(int shown);

    int m_group = 0;
    int m_shownGroup = 0;
    QToolButton* m_linkOnBtn;
    QPushButton* m_groupBtn;
};
