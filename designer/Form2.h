#pragma once

#include "base/AppContext.h"
#include "design/DesignSnapshot.h"
#include "design/SettingsLocation.h"
#include "design/TemplateDesign.h"
#include "design/BatchEdits.h"

#include <QDialog>
#include <QImage>
#include <QPointF>
#include <QVector>
#include <memory>

class BoxEdit;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class SettingsStore;

// The designer window "模板设计": the picture of the blank form on the right with the 20 text
// boxes over it, dragged into place with the mouse, and the control panel on the left with the
// page size, the box count, the batch edits and the settings-file commands.
//
// The design lives in the controls while the window is open; designFromControls() reads it out
// and every load writes a file's values back into them. Positions are twips, shown at 15 twips
// to the pixel.
class Form2 : public QDialog {
    Q_OBJECT

public:
    enum class DragMode { None, Move, SizeRight, SizeTop, SizeBottom };

    // The smallest width and height a resize leaves a box, in twips: room for both edge bands
    // and an inside between them.
    static constexpr float MinimumBoxTwips = 120;

    // Loads the current settings file before the window is shown.
    explicit Form2(const AppContext& context, QWidget* parent = nullptr);
    ~Form2() override;

    // The settings file: writer and reader. userSave takes a snapshot of the design and writes
    // it; false (after a message) when the box count is not 1 to 20 or the file could not be
    // written, and then the file is as it was. 界面初始化 loads a file into the controls and
    // reports its own failures.
    bool userSave(const QString& path);
    void 界面初始化(const QString& path);

    // The slots the range names among the boxes in use, as "1,4,7"; empty when malformed.
    QString NoScope(const QString& rangeText);
    // Checks and normalises the offset field; false after its message, with the field's text
    // selected.
    bool InputCheckPass();
    // The box count check of saving; false after its message.
    bool BoxCountPass();

    TemplateDesign designFromControls() const;
    // The snapshot the last save took, and the design it was taken from; the template builder
    // reads them right after the save Apply makes.
    const DesignSnapshot& snapshot() const { return m_snapshot; }
    const TemplateDesign& savedDesign() const { return m_savedDesign; }
    const AppContext& context() const { return m_context; }
    const SettingsLocation& currentSettings() const { return m_settings; }
    const QString& pictureName() const { return m_pictureName; }
    const QImage& picture() const { return m_picture; }
    bool imported() const { return m_imported; }
    DragMode dragMode() const { return m_dragMode; }

    // Sizes as the window holds them, in twips: the outer window and the picture area.
    int windowWidthTwips() const { return m_windowWidthTwips; }
    int windowHeightTwips() const { return m_windowHeightTwips; }
    int pictureWidthTwips() const { return m_pictureWidthTwips; }
    int pictureHeightTwips() const { return m_pictureHeightTwips; }

    // The controls, named as the window names them.
    QPushButton* cmdOpen;
    QPushButton* cmdReset;
    QLabel* Label2;
    QLineEdit* pgWidth;
    QLabel* Label3;
    QLineEdit* pgHeight;
    QLabel* Label4;
    QLineEdit* TextBoxSum;
    QCheckBox* Check1;
    QPushButton* Command2;
    QPushButton* Command3;
    QLabel* Label5;
    QLineEdit* Text2;
    QPushButton* Command1;
    QVector<QRadioButton*> Option1; // 0 字体, 1 字号, 2 L, 3 M, 4 R
    QComboBox* Combo1;
    QComboBox* Combo2;
    QPushButton* cmdInsert;
    QPushButton* cmdDel;
    QLabel* Label6;
    // The printers' offsets (per-user settings), shown under the design's offset.
    QLabel* PrinterOffsets;
    QLineEdit* Text3;
    QPushButton* cmdImport;
    QPushButton* cmdSave;
    QPushButton* cmdSaveAs;
    QPushButton* cmdApply;
    QPushButton* cmdClose;
    QLabel* Image1;
    QVector<BoxEdit*> Text1; // slots 0..19

public slots:
    void cmdOpen_Click();
    void cmdReset_Click();
    void cmdImport_Click();
    void cmdSave_Click();
    void cmdSaveAs_Click();
    void cmdApply_Click();
    void cmdClose_Click();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void cmdInsert_Click();
    void cmdDel_Click();
    void Option1_Click(int index);

    // Run when the user leaves the field.
    void pgWidth_LostFocus();
    void pgHeight_LostFocus();
    void TextBoxSum_LostFocus();

public:
    // The mouse on box `index`, positions in twips relative to that box. Each returns true when
    // the event belongs to the drag and the text box must not act on it.
    bool Text1_MouseDown(int index, Qt::MouseButton button, QPointF position);
    bool Text1_MouseMove(int index, Qt::MouseButtons buttons, QPointF position);
    bool Text1_MouseUp(int index, Qt::MouseButton button, QPointF position);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Form_Load();
    // What Apply does: check the offset, save the design to the current settings file and build
    // the template document from it.
    void apply();

    void buildPanel();
    void buildSurface();
    void runBatchEdit(BatchCommand command);
    void showBox(int slot, const FieldBox& box);
    void showPicture(const QImage& image);
    void loadPictureFile(const QString& path);
    void sizeWidthFrom(double pageWidthMillimetres);
    void sizeHeightFrom(double pageHeightMillimetres);
    void setWindowTwips(int width, int height);
    void setPictureTwips(int width, int height);
    void switchSettingsFile(const SettingsLocation& location);
    void endDrag(int index);

    AppContext m_context;
    std::unique_ptr<SettingsStore> m_store;
    SettingsLocation m_settings;
    DesignSnapshot m_snapshot;
    TemplateDesign m_savedDesign;
    QString m_pictureName = QStringLiteral("NULL");
    QImage m_picture;
    bool m_imported = false;
    bool m_centred = false;
    QButtonGroup* m_optionGroup = nullptr;

    int m_windowWidthTwips = 0;
    int m_windowHeightTwips = 0;
    int m_pictureWidthTwips = 0;
    int m_pictureHeightTwips = 0;

    DragMode m_dragMode = DragMode::None;
    int m_dragBox = -1;
    QPointF m_dragAnchor;
};
