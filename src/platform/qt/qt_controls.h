// The controls of a dialog as Qt widgets, made to behave as the old desktop's: buttons that
// never change their own marks, list boxes that report only the user's selection changes,
// edit fields that take only what a record can hold, and owner-drawn buttons the dialog
// procedure draws.
#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QValidator>

namespace kiv::qt {

// What a control tells its dialog. index is the control's position in the template.
class ControlHost {
public:
    virtual ~ControlHost() = default;
    virtual void ControlClicked(int index) = 0;
    // byKeyboard: the arrows moved the selection, not the mouse.
    virtual void ListSelectionChanged(int index, bool byKeyboard) = 0;
    virtual void ListDoubleClicked(int index) = 0;
    virtual void EditChanged(int index) = 0;
    // An owner-drawn button's draw request (ODA_*, ODS_*).
    virtual void OwnerDraw(int index, unsigned action, unsigned state) = 0;
    // The control's access key was pressed with Alt.
    virtual void AccessKey(int index) = 0;
};

class PushButton : public QPushButton {
public:
    PushButton(ControlHost& host, int index, QWidget* parent);

protected:
    bool event(QEvent* event) override;

private:
    ControlHost& host_;
    int index_;
};

// A check box or radio button whose click changes no mark: only the procedure sets marks.
template <typename Button>
class ManualButton : public Button {
public:
    ManualButton(ControlHost& host, int index, QWidget* parent);

protected:
    void nextCheckState() override {}
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    ControlHost& host_;
    int index_;
};
using CheckBox = ManualButton<QCheckBox>;
using RadioButton = ManualButton<QRadioButton>;

class GroupBox : public QGroupBox {
public:
    GroupBox(ControlHost& host, int index, QWidget* parent);

protected:
    bool event(QEvent* event) override;

private:
    ControlHost& host_;
    int index_;
};

// Takes from the user only characters Windows-1252 has (digits only, or letters in upper
// case, when the field says so), and no more than the limit; text the program sets is
// taken as it is.
class EditField : public QLineEdit {
public:
    EditField(ControlHost& host, int index, bool upperCase, bool digitsOnly, QWidget* parent);
    void SetProgramText(const QString& text);
    void SetLimit(int limit) { limit_ = limit; }
    int Limit() const { return limit_; }

private:
    class Filter : public QValidator {
    public:
        explicit Filter(EditField& field) : QValidator(&field), field_(field) {}
        State validate(QString& input, int& pos) const override;

    private:
        EditField& field_;
    };
    friend class Filter;

    // What the field keeps of a text: the characters Windows-1252 has (digits only, letters
    // in upper case, when the field says so), up to the limit.
    QString Kept(const QString& text) const;

    int limit_ = 30000;
    bool upperCase_;
    bool digitsOnly_;
    bool byProgram_ = false;
    QString lastText_;  // before the change the filter is looking at
    QString toldText_;  // as the dialog last heard of it (an edit that was refused tells nothing)
};

class ListBox : public QListWidget {
public:
    ListBox(ControlHost& host, int index, bool notify, QWidget* parent);
    // The selected line, or -1.
    int Selected() const;
    // Selects the line (-1: none) without telling the dialog.
    void SetSelected(int row);
    bool Notifies() const { return notify_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void NotifyIfMoved(int before, bool byKeyboard);
    ControlHost& host_;
    int index_;
    bool notify_;
};

// An owner-drawn button: what the procedure drew on its surface is what it shows. It asks
// for drawing as the old desktop did: on focus changes, press and release.
class OwnerDrawButton : public QWidget {
public:
    OwnerDrawButton(ControlHost& host, int index, QWidget* parent);
    // The picture the procedure draws on, as large as the button.
    QImage& Surface();
    // ODS_FOCUS and ODS_DISABLED as the control stands now.
    unsigned State() const;
    // The whole control is to be drawn (ODA_DRAWENTIRE).
    void DrawEntire();
    bool Pressed() const { return pressed_ && inside_; }
    // Pressed and released at once, as Space does (a screen reader's press).
    void PressByHand();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void Press();
    void Release(bool click);
    void FitSurface();
    ControlHost& host_;
    int index_;
    QImage surface_;
    bool drawn_ = false;
    bool reportedFocus_ = false;
    bool pressed_ = false;
    bool inside_ = false;
    bool byKey_ = false;
};

}  // namespace kiv::qt
