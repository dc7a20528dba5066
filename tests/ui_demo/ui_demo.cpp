// A small program that is not Kiv: a window with a clock and a menu, one dialog and a
// message box, run by the scenario tests of the UI layer to show the automation protocol
// end to end (tests/scenarios/ui_demo_*).
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/profile.h"
#include "platform/ui/backend.h"
#ifdef KIV_HAVE_QT
#include "platform/qt/qt_backend.h"
#endif
#include "platform/ui/ui.h"

namespace kiv::demo {
namespace {

// The table is a function-local static, built at the first call and kept until the program ends,
// because Resources hands out pointers into it.
const std::vector<DialogTemplate>& Dialogs() {
    static const std::vector<DialogTemplate> dialogs = {
        {"DLG_NAME",
         "Greeting",
         20,
         20,
         150,
         90,
         DS_CAPTION | DS_MODALFRAME,
         "",
         0,
         {{100, ControlKind::RightText, "&Name:", 4, 8, 36, 8, CF_NONE},
          {101, ControlKind::Edit, "", 44, 6, 100, 12, CF_TABSTOP | CF_BORDER},
          {102, ControlKind::GroupBox, "Time of day", 4, 24, 140, 38, CF_NONE},
          {201, ControlKind::RadioButton, "&Morning", 12, 34, 60, 10, CF_GROUP | CF_TABSTOP},
          {202, ControlKind::RadioButton, "&Evening", 12, 46, 60, 10, CF_NONE},
          {1, ControlKind::DefPushButton, "OK", 20, 70, 40, 14, CF_GROUP | CF_TABSTOP},
          {2, ControlKind::PushButton, "Cancel", 90, 70, 40, 14, CF_TABSTOP}}},
    };
    return dialogs;
}

// The item ids 1, 98 and 99 arrive as wParam of WM_COMMAND in DemoProc, so the two places must
// change together.
const std::vector<MenuTemplate>& Menus() {
    static const std::vector<MenuTemplate> menus = {
        {"DEMOMENU",
         {{"&File", 0, MF_POPUP, {{"&Greet...", 1, MF_NONE, {}}, {"", 0, MF_SEPARATOR, {}}, {"E&xit", 99, MF_NONE, {}}}},
          {"\b&Help!", 98, MF_NONE, {}}}},
    };
    return menus;
}

// The lookups return null for a name they do not know. Their return types are spelled out because
// a lambda returning both a pointer and nullptr could not have its type deduced.
ResourceLookup Resources() {
    ResourceLookup lookup;
    lookup.findDialog = [](std::string_view name) -> const DialogTemplate* {
        for (const DialogTemplate& d : Dialogs())
            if (ResourceNameEquals(d.name, name)) return &d;
        return nullptr;
    };
    lookup.findMenu = [](std::string_view name) -> const MenuTemplate* {
        for (const MenuTemplate& m : Menus())
            if (ResourceNameEquals(m.name, name)) return &m;
        return nullptr;
    };
    lookup.findIcon = [](std::string_view) -> const IconResource* { return nullptr; };
    return lookup;
}

// State shared by the window procedure and the dialog. The ui and clock pointers are borrowed from
// main, and window stays kNoWindow until CreateWindow has returned. The name and the time of day
// live here so that they outlast the dialog.
struct Demo {
    Ui* ui = nullptr;
    Clock* clock = nullptr;
    WindowHandle window = kNoWindow;
    std::string name;
    bool evening = false;
};

// Used both to draw the time and to invalidate it, so a timer tick covers exactly the area that
// OnPaint fills.
constexpr Rect kClockRect{10, 10, 150, 30};

// ---- The greeting dialog ----

bool OnNameInit(Demo& demo, WindowHandle dialog) {
    demo.ui->LimitDlgItemText(dialog, 101, 9);
    // The buttons start from the last choice, so opening the dialog again shows it.
    demo.ui->CheckDlgButton(dialog, 201, !demo.evening);
    demo.ui->CheckDlgButton(dialog, 202, demo.evening);
    return true;
}

bool OnNameCommand(Demo& demo, WindowHandle dialog, WParam id) {
    switch (id) {
    case 201:
    case 202:
        // The choice is stored at the click, not at OK, and both buttons are set from it so that
        // exactly one is checked.
        demo.evening = id == 202;
        demo.ui->CheckDlgButton(dialog, 201, !demo.evening);
        demo.ui->CheckDlgButton(dialog, 202, demo.evening);
        return true;
    // OnGreet goes on only when the dialog ends with 1. Cancel ends it with 0 and leaves the
    // stored name alone.
    case 1:
        demo.name = demo.ui->GetDlgItemText(dialog, 101, 9);
        demo.ui->EndDialog(dialog, 1);
        return true;
    case 2: demo.ui->EndDialog(dialog, 0); return true;
    default: return false;
    }
}

// ---- The main window ----

LResult OnGreet(Demo& demo) {
    // Capturing demo by reference works because the dialog is modal: DialogBox returns only after
    // it has ended.
    auto proc = [&demo](WindowHandle dialog, Msg message, WParam wParam, LParam) {
        if (message == WM_INITDIALOG) return OnNameInit(demo, dialog);
        if (message == WM_COMMAND) return OnNameCommand(demo, dialog, wParam);
        return false;
    };
    // Any other result stops here, so a cancelled dialog writes no line and shows no message.
    if (demo.ui->DialogBox("DLG_NAME", demo.window, proc) != 1) return 0;
    auto profile = MakeIniProfile(PrivateProfilePath());
    std::string greeting = profile->GetString("demo", "greeting", "Good", 30);
    // The brackets are needed because + binds tighter than the conditional operator. With the
    // default greeting, evening chosen and the name Kit, the text is "Good evening, Kit".
    std::string text = greeting + (demo.evening ? " evening, " : " morning, ") + demo.name;
    // The temporary stream closes at the end of this statement, so the name is in the file before
    // the message box waits for an answer. Append mode keeps the earlier names.
    std::ofstream("greeted.txt", std::ios::app) << demo.name << '\n';
    demo.ui->MessageBox(demo.window, text, "Demo", MbIcon::Information, MbButtons::Ok);
    return 0;
}

// The time is read at each paint and not stored, so the window shows whatever demo.clock says at
// that moment.
LResult OnPaint(Demo& demo) {
    auto dc = demo.ui->BeginPaint(demo.window);
    LocalTime now = demo.clock->Now();
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", now.hour, now.minute);
    dc->SelectFont(demo.ui->GetStockFont(StockFont::AnsiFixed));
    dc->DrawText(text, kClockRect, DT_CENTER | DT_SINGLELINE);
    return 0;
}

LResult DemoProc(Demo& demo, WindowHandle window, Msg message, WParam wParam, LParam lParam) {
    switch (message) {
    case WM_PAINT: return OnPaint(demo);
    // The tick only marks the clock area as out of date; the drawing is left to WM_PAINT.
    case WM_TIMER: demo.ui->InvalidateRect(window, &kClockRect, false); return 0;
    case WM_COMMAND:
        if (wParam == 1) return OnGreet(demo);
        if (wParam == 98) demo.ui->WinHelp(window, "demo.hlp", HelpCommand::Index);
        // Exit takes the same way out as closing the window: WM_CLOSE goes to DefWindowProc, the
        // window is destroyed, and WM_DESTROY posts the quit message that ends the loop.
        if (wParam == 99) demo.ui->SendMessage(window, WM_CLOSE, 0, 0);
        return 0;
    case WM_DESTROY: demo.ui->PostQuitMessage(0); return 0;
    default: return demo.ui->DefWindowProc(window, message, wParam, lParam);
    }
}

// The order matters: the class must be registered before CreateWindow names it, and the menu and
// timer need the window's handle. Returns 1 if there is no window, otherwise the result of the
// message loop.
int RunDemo(Demo& demo) {
    WindowClass windowClass;
    windowClass.name = "demo";
    windowClass.proc = [&demo](WindowHandle w, Msg m, WParam wp, LParam lp) { return DemoProc(demo, w, m, wp, lp); };
    demo.ui->RegisterClass(windowClass);
    demo.window = demo.ui->CreateWindow("demo", "UI Demo", WS_OVERLAPPEDWINDOW, 40, 40, 200, 100);
    if (demo.window == kNoWindow) return 1;
    // The menu table spells this name in capitals, so the lookup relies on ResourceNameEquals
    // ignoring case.
    demo.ui->SetMenu(demo.window, demo.ui->LoadMenu("demomenu"));
    // The interval is in milliseconds. With a tick every 15 seconds, the displayed minute lags by
    // about that much at worst.
    demo.ui->SetTimer(demo.window, 1, 15000);
    demo.ui->ShowWindow(demo.window, ShowCommand::Show);
    return demo.ui->RunMessageLoop();
}

}  // namespace
}  // namespace kiv::demo

int main(int argc, char** argv) {
    // Declared before ui so that it is destroyed after it, since the setup and demo hold plain
    // pointers to the clock.
    std::unique_ptr<kiv::Clock> clock = kiv::MakeClockFromEnvironment();
    kiv::UiSetup setup;
    setup.clock = clock.get();
    setup.resources = kiv::demo::Resources();
    setup.argc = argc;
    setup.argv = argv;
    std::string error;
#ifdef KIV_HAVE_QT
    kiv::UiFactory desktop = &kiv::MakeQtUi;
#else
    // Without Qt there is no desktop factory to offer, so the choice is left to the environment.
    kiv::UiFactory desktop = nullptr;
#endif
    std::unique_ptr<kiv::Ui> ui = kiv::MakeUiFromEnvironment(setup, desktop, &error);
    if (!ui) {
        std::fprintf(stderr, "ui_demo: %s\n", error.c_str());
        return 1;
    }
    kiv::demo::Demo demo;
    demo.ui = ui.get();
    demo.clock = clock.get();
    // The result of RunDemo passes through EndProgram, whose return value becomes the exit code.
    return ui->EndProgram(kiv::demo::RunDemo(demo));
}
