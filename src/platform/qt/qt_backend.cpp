#include "platform/qt/qt_backend.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "platform/qt/qt_accessible.h"
#include "platform/qt/qt_ui.h"
#include "platform/automation/script_driver.h"

namespace kiv {
namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The offscreen platform says on every fixed-size window that it cannot pass size hints
// on; that is no news to anyone.
QtMessageHandler previousHandler = nullptr;
void QuietOffscreen(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && message.startsWith(QLatin1String("This plugin does not support"))) return;
    if (previousHandler) previousHandler(type, context, message);
}

// The one application of the process. It lives until the process ends, shared by every
// Ui made in it; its arguments are copied, as Qt keeps them.
bool StartApplication(const UiSetup& setup) {
    if (QCoreApplication::instance()) return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
    bool display = !Environment("DISPLAY").empty() || !Environment("WAYLAND_DISPLAY").empty() ||
                   !Environment("QT_QPA_PLATFORM").empty();
    if (!display) {
        std::fputs("kiv: there is no display (set DISPLAY, or QT_QPA_PLATFORM=offscreen, or KIV_UI=script)\n", stderr);
        return false;
    }
    static int argc = 1;
    static std::vector<std::string> arguments;
    static std::vector<char*> argv;
    arguments.assign(1, setup.argc > 0 && setup.argv ? setup.argv[0] : "kiv");
    argv.clear();
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    static QApplication* application = new QApplication(argc, argv.data());
    application->setQuitOnLastWindowClosed(false);
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        previousHandler = qInstallMessageHandler(QuietOffscreen);
    QApplication::setApplicationName(QStringLiteral("kiv"));
    QApplication::setDesktopFileName(QStringLiteral("kiv"));
    qt::InstallAccessibility();
    return true;
}

// KIV_SCRIPT's steps and KIV_TRANSCRIPT's writer; false (having said why) when they
// cannot be had. A script that cannot be read stops the run before the program starts.
bool ReadScriptOptions(qt::QtScriptOptions& options) {
    std::optional<script::LoadedScript> loaded = script::LoadScript(Environment("KIV_SCRIPT"),
                                                                    Environment("KIV_TRANSCRIPT"));
    if (!loaded) return false;
    if (loaded->refused) script::EndScriptedProcess(script::kScriptFailed);
    options.steps = std::move(loaded->steps);
    options.scriptLines = loaded->lines;
    options.transcript = std::move(loaded->transcript);
    return true;
}

}  // namespace

std::unique_ptr<Ui> MakeQtUi(const UiSetup& setup) {
    if (!StartApplication(setup)) return nullptr;
    qt::QtUiOptions options;
    options.clock = setup.clock;
    options.resources = setup.resources;
    options.screenshotDir = Environment("KIV_SCREENSHOTS");
    if (!Environment("KIV_SCRIPT").empty()) {
        qt::QtScriptOptions script;
        if (!ReadScriptOptions(script)) return nullptr;
        script.fileFaults = setup.fileFaults;
        options.script = std::move(script);
    }
    return std::make_unique<qt::QtUi>(std::move(options));
}

bool SetQtPrintJobOptions(Ui& ui, std::vector<std::string> options) {
    auto* qtUi = dynamic_cast<qt::QtUi*>(&ui);
    if (!qtUi) return false;
    qtUi->SetPrintJobOptions(std::move(options));
    return true;
}

}  // namespace kiv
