#pragma once

#include "base/AppContext.h"

#include <QDialog>

class QLabel;
class QPushButton;

// The about box: a picture, what the program does, a notice, the licence, the version and the
// maker, and the Help button that opens the program's help file. Its texts are set every time it
// is shown.
class AboutDialog : public QDialog {
    Q_OBJECT

public:
    explicit AboutDialog(const AppContext& context, QWidget* parent = nullptr);

    // The help file the Help button opens: Stencilry.chm in the program folder, or the installed
    // copy's.
    QString helpFilePath() const;

    // The controls; each has its member's name as its objectName.
    QLabel* picture;        // the brush picture over the left strip
    QLabel* summaryCaption; // "功能简介："
    QLabel* summaryLabel;   // what the program does
    QLabel* noticeCaption;  // "告示："
    QLabel* noticeLabel;    // the notice, in red
    QLabel* licenceLabel;   // the licence and where its text is
    QLabel* versionLabel;   // "版本：" and the version
    QLabel* authorLabel;    // the maker
    QPushButton* helpButton;

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void openHelpFile();

private:
    void loadTexts();

    AppContext m_context;
};
