// The part of the Ui every backend shares, written once: the dialogs' controls as plain data
// (control_model.h), what each control call does to them and what it answers. A backend
// derives from it, keeps the models in its dialogs and shows what changes in them.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/control_model.h"
#include "platform/ui/ui.h"

namespace kiv {

// What changed in a control's model, for the backend to show.
enum class ControlChange {
    Text,
    Checked,
    Enabled,
    Visible,
    Limit,
    Redraw,
    LineInserted,  // at the line given
    LineDeleted,   // at the line given
    LinesCleared,
    Selection,
    Drawing,  // an owner-drawn control is to be drawn again
};

class WindowManager : public Ui {
public:
    void SetDlgItemText(WindowHandle dialog, ControlRef control, const std::string& text) override;
    std::string GetDlgItemText(WindowHandle dialog, ControlRef control, std::size_t maxChars) override;
    void CheckDlgButton(WindowHandle dialog, ControlRef control, bool checked) override;
    bool IsDlgButtonChecked(WindowHandle dialog, ControlRef control) override;
    void EnableDlgItem(WindowHandle dialog, ControlRef control, bool enable) override;
    bool IsDlgItemEnabled(WindowHandle dialog, ControlRef control) override;
    void ShowDlgItem(WindowHandle dialog, ControlRef control, bool show) override;
    void SetDlgItemFocus(WindowHandle dialog, ControlRef control) override;
    void LimitDlgItemText(WindowHandle dialog, ControlRef control, int maxChars) override;
    void SetDlgItemFont(WindowHandle dialog, ControlRef control, FontHandle font) override;
    void SetDlgItemRedraw(WindowHandle dialog, ControlRef control, bool redraw) override;
    void InvalidateDlgItem(WindowHandle dialog, ControlRef control) override;
    int ListAddString(WindowHandle dialog, ControlRef list, const std::string& text) override;
    int ListInsertString(WindowHandle dialog, ControlRef list, int index, const std::string& text) override;
    int ListDeleteString(WindowHandle dialog, ControlRef list, int index) override;
    int ListGetCount(WindowHandle dialog, ControlRef list) override;
    std::string ListGetText(WindowHandle dialog, ControlRef list, int index) override;
    int ListSetItemData(WindowHandle dialog, ControlRef list, int index, std::int32_t data) override;
    std::int32_t ListGetItemData(WindowHandle dialog, ControlRef list, int index) override;
    int ListGetCurSel(WindowHandle dialog, ControlRef list) override;
    int ListSetCurSel(WindowHandle dialog, ControlRef list, int index) override;
    void ListResetContent(WindowHandle dialog, ControlRef list) override;

protected:
    // The backend's part. The control a reference names in a living dialog; null for none.
    virtual ControlModel* ControlOf(WindowHandle dialog, ControlRef control) = 0;
    // Shows what changed in the control's model (line: the line inserted or deleted).
    virtual void ShowControlChange(WindowHandle dialog, ControlModel& control, ControlChange change, int line) = 0;
    // Gives the control the focus, as the dialog manager does.
    virtual void FocusControlIn(WindowHandle dialog, int index) = 0;
    virtual void SetControlFont(WindowHandle dialog, ControlModel& control, FontHandle font) = 0;

private:
    // Sets what `set` sets in the control the reference names and shows the change.
    template <typename Set>
    void Change(WindowHandle dialog, ControlRef control, ControlChange change, Set set);
    ControlModel* ListOf(WindowHandle dialog, ControlRef list);
    ControlModel* LineOf(WindowHandle dialog, ControlRef list, int index);
};

}  // namespace kiv
