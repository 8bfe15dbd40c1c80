#pragma once

#include <QString>

class QWidget;

// Where the help file opens: at its start page (the about box's Help button) or at the page of
// the window whose F1 was pressed.
enum class HelpTopic { Start, MainWindow, Designer, Printing, LineUp };

// The topic's page in the help file and its context number (the [MAP] section of
// docs/help/Stencilry.hhp); an empty page and 0 for the start page.
QString helpPage(HelpTopic topic);
int helpContextNumber(HelpTopic topic);

// Shows the help file at a topic without waiting for the viewer:
// - xCHM, the package's viewer, at the topic's context number (the [MAP] section of
//   docs/help/Stencilry.hhp). It is told to leave the desktop's file types aside: through them
//   wxWidgets takes .htm for XHTML (shared-mime-info lists both types for it) and shows every
//   page as raw source;
// - else kchmviewer at the topic's page;
// - else whatever the desktop opens .chm files with, at the start page.
// A missing file is the viewer's to report.
void openHelp(const QString& helpFile, HelpTopic topic);

// F1 anywhere in `window` opens the help file of the program folder at `topic`.
void addHelpKey(QWidget* window, const QString& appFolder, HelpTopic topic);
