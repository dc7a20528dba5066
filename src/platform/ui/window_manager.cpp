#include "platform/ui/window_manager.h"

namespace kiv {

ControlModel* WindowManager::ListOf(WindowHandle dialog, ControlRef ref) {
    ControlModel* control = ControlOf(dialog, ref);
    return control && control->tmpl->kind == ControlKind::ListBox ? control : nullptr;
}

ControlModel* WindowManager::LineOf(WindowHandle dialog, ControlRef ref, int index) {
    ControlModel* list = ListOf(dialog, ref);
    return list && index >= 0 && index < static_cast<int>(list->lines.size()) ? list : nullptr;
}

template <typename Set>
void WindowManager::Change(WindowHandle dialog, ControlRef ref, ControlChange change, Set set) {
    if (ControlModel* c = ControlOf(dialog, ref)) {
        set(*c);
        ShowControlChange(dialog, *c, change, -1);
    }
}

void WindowManager::SetDlgItemText(WindowHandle dialog, ControlRef ref, const std::string& text) {
    Change(dialog, ref, ControlChange::Text, [&](ControlModel& c) { c.text = text; });
}

std::string WindowManager::GetDlgItemText(WindowHandle dialog, ControlRef ref, std::size_t maxChars) {
    ControlModel* c = ControlOf(dialog, ref);
    return c ? c->text.substr(0, maxChars) : "";
}

void WindowManager::CheckDlgButton(WindowHandle dialog, ControlRef ref, bool checked) {
    ControlModel* c = ControlOf(dialog, ref);
    if (!c || !HoldsMark(c->tmpl->kind)) return;
    c->checked = checked;
    ShowControlChange(dialog, *c, ControlChange::Checked, -1);
}

bool WindowManager::IsDlgButtonChecked(WindowHandle dialog, ControlRef ref) {
    ControlModel* c = ControlOf(dialog, ref);
    return c && c->checked;
}

void WindowManager::EnableDlgItem(WindowHandle dialog, ControlRef ref, bool enable) {
    Change(dialog, ref, ControlChange::Enabled, [&](ControlModel& c) { c.enabled = enable; });
}

bool WindowManager::IsDlgItemEnabled(WindowHandle dialog, ControlRef ref) {
    ControlModel* c = ControlOf(dialog, ref);
    return c && c->enabled;
}

void WindowManager::ShowDlgItem(WindowHandle dialog, ControlRef ref, bool show) {
    ControlModel* c = ControlOf(dialog, ref);
    if (!c || c->visible == show) return;
    c->visible = show;
    ShowControlChange(dialog, *c, ControlChange::Visible, -1);
}

void WindowManager::SetDlgItemFocus(WindowHandle dialog, ControlRef ref) {
    if (ControlModel* c = ControlOf(dialog, ref)) FocusControlIn(dialog, c->index);
}

void WindowManager::LimitDlgItemText(WindowHandle dialog, ControlRef ref, int maxChars) {
    ControlModel* c = ControlOf(dialog, ref);
    if (!c || c->tmpl->kind != ControlKind::Edit) return;
    c->limit = maxChars <= 0 ? 30000 : maxChars;
    ShowControlChange(dialog, *c, ControlChange::Limit, -1);
}

void WindowManager::SetDlgItemFont(WindowHandle dialog, ControlRef ref, FontHandle font) {
    if (ControlModel* c = ControlOf(dialog, ref)) SetControlFont(dialog, *c, font);
}

void WindowManager::SetDlgItemRedraw(WindowHandle dialog, ControlRef ref, bool redraw) {
    Change(dialog, ref, ControlChange::Redraw, [&](ControlModel& c) { c.redraw = redraw; });
}

void WindowManager::InvalidateDlgItem(WindowHandle dialog, ControlRef ref) {
    ControlModel* c = ControlOf(dialog, ref);
    if (c && c->visible && c->tmpl->kind == ControlKind::OwnerDraw)
        ShowControlChange(dialog, *c, ControlChange::Drawing, -1);
}

// ---- List boxes --------------------------------------------------------------------------

int WindowManager::ListAddString(WindowHandle dialog, ControlRef ref, const std::string& text) {
    ControlModel* list = ListOf(dialog, ref);
    if (!list) return LB_ERR;
    int line = AddListLine(*list, text);
    if (line >= 0) ShowControlChange(dialog, *list, ControlChange::LineInserted, line);
    return line;
}

int WindowManager::ListInsertString(WindowHandle dialog, ControlRef ref, int index, const std::string& text) {
    ControlModel* list = ListOf(dialog, ref);
    if (!list) return LB_ERR;
    int line = InsertListLine(*list, index, text);
    if (line >= 0) ShowControlChange(dialog, *list, ControlChange::LineInserted, line);
    return line;
}

int WindowManager::ListDeleteString(WindowHandle dialog, ControlRef ref, int index) {
    ControlModel* list = ListOf(dialog, ref);
    if (!list) return LB_ERR;
    int left = DeleteListLine(*list, index);
    if (left >= 0) ShowControlChange(dialog, *list, ControlChange::LineDeleted, index);
    return left;
}

int WindowManager::ListGetCount(WindowHandle dialog, ControlRef ref) {
    ControlModel* list = ListOf(dialog, ref);
    return list ? static_cast<int>(list->lines.size()) : 0;
}

std::string WindowManager::ListGetText(WindowHandle dialog, ControlRef ref, int index) {
    ControlModel* list = LineOf(dialog, ref, index);
    return list ? list->lines[static_cast<std::size_t>(index)].text : "";
}

int WindowManager::ListSetItemData(WindowHandle dialog, ControlRef ref, int index, std::int32_t data) {
    ControlModel* list = LineOf(dialog, ref, index);
    if (!list) return LB_ERR;
    list->lines[static_cast<std::size_t>(index)].data = data;
    return 0;
}

std::int32_t WindowManager::ListGetItemData(WindowHandle dialog, ControlRef ref, int index) {
    ControlModel* list = LineOf(dialog, ref, index);
    return list ? list->lines[static_cast<std::size_t>(index)].data : LB_ERR;
}

int WindowManager::ListGetCurSel(WindowHandle dialog, ControlRef ref) {
    ControlModel* list = ListOf(dialog, ref);
    return list ? list->selected : LB_ERR;
}

int WindowManager::ListSetCurSel(WindowHandle dialog, ControlRef ref, int index) {
    ControlModel* list = ListOf(dialog, ref);
    if (!list) return LB_ERR;
    int result = SelectListLine(*list, index);
    if (index < 0 || result >= 0) ShowControlChange(dialog, *list, ControlChange::Selection, -1);
    return result;
}

void WindowManager::ListResetContent(WindowHandle dialog, ControlRef ref) {
    if (ControlModel* list = ListOf(dialog, ref)) {
        ClearListLines(*list);
        ShowControlChange(dialog, *list, ControlChange::LinesCleared, -1);
    }
}

}  // namespace kiv
