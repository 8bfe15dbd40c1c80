#pragma once

#include <QString>
#include <QStringList>

// Everything a window or a run asks of the user goes through this interface: message boxes,
// the input box and the file and folder dialogs. The Qt implementation shows real dialogs;
// tests and the batch tool answer them from a script. Every box is titled "Stencilry".
class Dialogs {
public:
    enum class Icon { None, Information, Question };

    virtual ~Dialogs() = default;

    // A message box with only an OK button.
    virtual void message(const QString& text, Icon icon = Icon::None) = 0;
    // A message box with Yes and No buttons and the question icon; true for Yes.
    virtual bool askYesNo(const QString& text) = 0;
    // A modal input box; an empty text when cancelled, as the input box has always answered.
    virtual QString input(const QString& prompt, const QString& defaultText = QString()) = 0;
    // A message box with one button per caption, the question icon; the index of the button
    // chosen. Closing the box without a button answers the last one (the cancel).
    virtual int askChoice(const QString& text, const QStringList& buttons) = 0;
    // Open and save dialogs. filter: "description|pattern|description|pattern...";
    // startFolder: where the dialog opens (empty: wherever the platform chooses).
    // Empty text when cancelled.
    virtual QString openFile(const QString& title, const QString& filter,
                             const QString& startFolder = QString()) = 0;
    virtual QString saveFile(const QString& title, const QString& filter,
                             const QString& startFolder = QString()) = 0;
    // The folder picker, starting at the desktop; empty text when cancelled.
    virtual QString chooseFolder(const QString& prompt) = 0;
};
