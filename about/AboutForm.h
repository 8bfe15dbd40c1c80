#pragma once

#include "base/AppContext.h"

#include <QDialog>

class QLabel;
class QPushButton;

// The about box: a picture, what the program does, a notice, the version and the maker, and
// the Help button that opens the program's help file. Its texts are set every time it is
// shown.
class AboutForm : public QDialog {
    Q_OBJECT

public:
    explicit AboutForm(const AppContext& context, QWidget* parent = nullptr);

    // The help file the Help button opens: Stencilry.chm in the program folder, or the installed
    // copy's.
    QString HelpFilePath() const;

    // The controls, named as the window names them.
    QLabel* Image1;
    QLabel* Label01;
    QLabel* Label11;
    QLabel* Label02;
    QLabel* Label12;
    QLabel* Label14;
    QLabel* Label04;
    QPushButton* CommandButton1;

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void CommandButton1_Click();

private:
    void Form_Load();

    AppContext m_context;
};
