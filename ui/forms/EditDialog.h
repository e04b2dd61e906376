#pragma once
// What the book, group and contact dialogs share: Enter in any field acts as "Готово" and Esc
// as "Отмена" (the description memo included, so Enter does not break a line there); the
// "Готово" caption turns green and "Отмена" red while the mouse is over them; FormActivate runs
// once, at the first showing; fields are coloured by frame and text. The dialog's caption is
// also its accessible name. Main thread only.
#include <QDialog>
#include <QPushButton>

class QGroupBox;
class QLabel;

namespace ui {
class Shell;
}

namespace sharedforms {

class EditDialog : public QDialog {
    Q_OBJECT
public:
    explicit EditDialog(ui::Shell& shell, QWidget* parent = nullptr);

    // The form's tag: -1 create mode, otherwise edit mode (the object's position in its list).
    int Tag() const { return tag_; }
    void SetTag(int t) { tag_ = t; }

    QPushButton* RzButton1 = nullptr;  // "Готово"
    QPushButton* RzButton2 = nullptr;  // "Отмена"

    virtual void RzButton1Click() = 0;
    // "Отмена": closes the dialog; nothing is written.
    void RzButton2Click() { reject(); }

    // Frame and text of a line edit or memo in the colour $00BBGGRR.
    static void Colour(QWidget* field, int tcolor);
    // Green while `filled`, else `emptyColour` (red for required fields, navy for others).
    static void ColourFilled(QWidget* field, bool filled, int emptyColour);

    // Builds the two buttons in a row (objectNames RzButton1, RzButton2).
    QWidget* MakeButtons();
    // The heading the dialogs open with (RzLabel1, bold, a fifth larger) and the instruction
    // under it (RzLabel2, wrapped).
    void MakeHeading(QLabel*& heading, QLabel*& instruction);
    // The titled box `name` around one field; `accessibleName` names the field for screen
    // readers. More widgets may be added to the box's layout.
    QGroupBox* FieldBox(const QString& name, const QString& title, QWidget* field,
                        const QString& accessibleName);
    // Enter and Esc in `field` act as the two buttons.
    void WatchKeys(QWidget* field);

protected:
    virtual void FormActivate() = 0;
    void SetCaption(const QString& caption);
    // Shows a refusal through the shell's message box.
    void Warn(const QString& message, int picture);

    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

    ui::Shell& shell_;

private:
    int tag_ = -1;
    bool activated_ = false;
};

}  // namespace sharedforms
