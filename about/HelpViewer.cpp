/*
 * Turns a help topic into a page name and a context number, and opens the help file at it in a
 * viewer that runs on its own. pageOf holds the one table of topics; helpPage and
 * helpContextNumber read from it, and openHelp uses it to build each viewer's arguments. openHelp
 * tries each viewer in turn and falls back to the desktop. addHelpKey ties openHelp to F1 in a
 * window.
 */
#include "about/HelpViewer.h"

#include "base/ProgramFolder.h"

#include <QDesktopServices>
#include <QKeySequence>
#include <QProcess>
#include <QShortcut>
#include <QStandardPaths>
#include <QUrl>
#include <QWidget>

namespace {

// The topic's page, and its context number in the help file.
struct TopicPage {
    QString page;
    int contextNumber;
};

// Start leaves the switch and gets the empty page and 0. openHelp reads these as "no topic" and
// passes neither -c nor -showPage.
TopicPage pageOf(HelpTopic topic) {
    switch (topic) {
    case HelpTopic::MainWindow:
        return {QStringLiteral("mainwindow.htm"), 1001};
    case HelpTopic::Designer:
        return {QStringLiteral("designer.htm"), 1002};
    case HelpTopic::Printing:
        return {QStringLiteral("printing.htm"), 1003};
    case HelpTopic::LineUp:
        return {QStringLiteral("lineup.htm"), 1004};
    case HelpTopic::Start:
        break;
    }
    return {QString(), 0};
}

// Output and errors go to the null device, so the viewer's messages never reach this program's
// console. A false return, when the program cannot be started, lets openHelp try the next viewer.
bool startViewer(const QString& program, const QStringList& arguments,
                 const QProcessEnvironment& environment) {
    QProcess viewer;
    viewer.setProgram(program);
    viewer.setArguments(arguments);
    viewer.setProcessEnvironment(environment);
    viewer.setStandardOutputFile(QProcess::nullDevice());
    viewer.setStandardErrorFile(QProcess::nullDevice());
    return viewer.startDetached();
}

} // namespace

QString helpPage(HelpTopic topic) {
    return pageOf(topic).page;
}

int helpContextNumber(HelpTopic topic) {
    return pageOf(topic).contextNumber;
}

void openHelp(const QString& helpFile, HelpTopic topic) {
    const TopicPage target = pageOf(topic);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();

    const QString xchm = QStandardPaths::findExecutable(QStringLiteral("xchm"));
    if (!xchm.isEmpty()) {
        // wxWidgets reads its system options from wx_<name> variables.
        environment.insert(QStringLiteral("wx_filesys_no_mimetypesmanager"), QStringLiteral("1"));
        QStringList arguments;
        if (target.contextNumber != 0)
            arguments << QStringLiteral("-c") << QString::number(target.contextNumber);
        // The file follows any topic options, so Designer gives: -c 1002 and then the file.
        if (startViewer(xchm, arguments << helpFile, environment))
            return;
    }
    const QString kchmviewer = QStandardPaths::findExecutable(QStringLiteral("kchmviewer"));
    if (!kchmviewer.isEmpty()) {
        QStringList arguments;
        if (!target.page.isEmpty())
            arguments << QStringLiteral("-showPage") << target.page;
        if (startViewer(kchmviewer, arguments << helpFile, environment))
            return;
    }
    // This is reached when neither viewer is found or neither starts; the topic is dropped here.
    QDesktopServices::openUrl(QUrl::fromLocalFile(helpFile));
}

void addHelpKey(QWidget* window, const QString& appFolder, HelpTopic topic) {
    // The window owns the shortcut, and the window context makes F1 work in any of its child
    // widgets. The lambda keeps copies of appFolder and topic, and works out the file path again
    // on each press.
    auto* key = new QShortcut(QKeySequence::HelpContents, window);
    key->setContext(Qt::WindowShortcut);
    QObject::connect(key, &QShortcut::activated, window,
                     [appFolder, topic] { openHelp(ProgramFolder::helpFile(appFolder), topic); });
}
