#pragma once

#include "base/AppContext.h"
#include "base/Failure.h"
#include "design/BatchEdits.h"
#include "design/BoxDrag.h"
#include "design/DesignSnapshot.h"
#include "design/SettingsLocation.h"
#include "design/TemplateDesign.h"
#include "designer/DesignerDocument.h"

#include <QDialog>
#include <QImage>
#include <QVector>

#include <functional>
#include <memory>
#include <optional>

class BoxEdit;
class DesignPreview;
class DesignSurface;
class DesignView;
class DesignerPanel;
class DesignerWindowSizer;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;
class QUndoStack;
class ScanTools;

// The designer window "模板设计": the picture of the blank form on the right with the 20 text
// boxes over it, dragged into place with the mouse, and the control panel on the left with the
// page size, the box count, the batch edits and the settings-file commands. The design lives in
// a DesignerDocument; the panel (DesignerPanel) places its controls, the surface in its view
// (DesignSurface, DesignView) shows the page and the boxes, the preview shows a record over
// them, and DesignerWindowSizer sizes and places the window. This class connects them to the
// document (a gesture in a control becomes one document edit, a signal of the document is
// shown in the controls) and runs the commands that need dialogs. Positions are twips, shown at
// 15 twips to the pixel.
class DesignerWindow : public QDialog {
    Q_OBJECT

public:
    using DragMode = ::DragMode;
    static constexpr float MinimumBoxTwips = ::MinimumBoxTwips;

    // Loads the current settings file before the window is shown.
    explicit DesignerWindow(const AppContext& context, QWidget* parent = nullptr);
    ~DesignerWindow() override;

    // The design being edited, its settings file and its undo stack.
    DesignerDocument& document() const { return *m_document; }

    // Checks the page and box-count fields, then writes the design to `path` (the window stays
    // bound to its file); false (after a message) when a field refuses or the file could not be
    // written, and then the file is as it was.
    bool userSave(const QString& path);

    // Checks and normalises the offset field; false after its message, with the field's text
    // selected.
    bool InputCheckPass();
    // The page-size and box-count checks of saving and building; false after the message of the
    // first field that refuses.
    bool DesignFieldsPass();

    // The snapshot the last save took, and the design it was taken from; the template builder
    // reads them right after the save Apply makes.
    const DesignSnapshot& snapshot() const { return m_document->snapshot(); }
    const TemplateDesign& savedDesign() const { return m_document->savedDesign(); }
    const AppContext& context() const { return m_context; }
    const SettingsLocation& currentSettings() const { return m_document->settings(); }
    const QString& pictureName() const { return m_document->design().pictureName; }
    // The picture as the surface shows it.
    const QImage& picture() const;
    bool imported() const { return m_document->imported(); }
    DragMode dragMode() const;
    DesignSurface* surface() const { return m_surface; }
    // The surface in its scrolling view with the zoom bar.
    DesignView* view() const { return m_view; }
    // Finding the page in an opened picture, the blanks on it, snapping and 放到空白处.
    ScanTools* scanTools() const { return m_scanTools; }

    // The document's undo stack: one command per gesture; undo and redo put the whole design
    // back. It is clean when the design is as the current settings file was last loaded or
    // saved.
    QUndoStack* undoStack() const { return m_document->undoStack(); }
    bool hasUnsavedChanges() const { return m_document->isModified(); }
    // "是否保存对“options.txt”的修改？", asked when the window closes with unsaved changes.
    QString unsavedChangesQuestion() const;

    // Sizes the page gives the window, in twips: the outer window at 100 % and the picture area.
    // The window itself may be zoomed, resized by the user, and has the zoom bar below the page.
    int windowWidthTwips() const;
    int windowHeightTwips() const;
    int pictureWidthTwips() const;
    int pictureHeightTwips() const;

    // The panel on the left: page size, box count, batch edits, offset and the settings-file
    // commands. Its controls keep the objectNames the window has always given them (cmdOpen,
    // pgWidth, TextBoxSum, Text2, Option1_4, …), which the help and the tests name.
    DesignerPanel* panel() const { return m_panel; }
    // What the selected box prints its text as (文本, 照片, 二维码, 条形码), in the bar under the
    // page; disabled while no box is selected. A choice is one undoable change.
    QComboBox* boxKindCombo;
    // Record N of the print sheet shown on the form, in the row under 应用 and 关闭.
    QCheckBox* previewCheck;
    QSpinBox* previewRecordSpin;
    // What the preview's red marks mean, shown while the preview shows.
    QLabel* previewLegendLabel;
    DesignPreview* preview() const { return m_preview; }
    // The design surface's picture area and boxes.
    QLabel* pictureArea;
    QVector<BoxEdit*> boxes; // slots 0..19

public slots:
    void openPicture();
    void resetSettings();
    void importSettings();
    void saveSettings();
    void saveSettingsAs();
    void applyToTemplate();
    void closeDesigner();
    void applySetting();
    void matchWidths();
    void matchHeights();
    void insertMarks();
    void deleteMarks();
    void chooseSettingOption(int index);
    void switchPreview(bool on);

    // Reads the printers' offsets again into the line under the offset field (after one was
    // stored, for example by lining a printer up).
    void showPrinterOffsets();

    // Run when the user leaves the field.
    void checkPageWidth();
    void checkPageHeight();
    void checkBoxCount();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void loadOnOpening();
    // What Apply does: check the offset, save the design to the current settings file and build
    // the template document from it.
    void apply();

    void buildPanel();
    void buildSurface();
    // The undo actions, and every gesture in a control as a document edit.
    void connectDocument();
    void runBatchEdit(BatchCommand command);
    // Shows the whole document in the panel and on the surface.
    void showState();
    // Shows the picture and the sizes the page gives the window, where they differ.
    void showPage();
    void setPictureTwips(int width, int height);
    // A box's new place from a gesture on the surface, taken into the document.
    void placeBox(int slot, const BoxGeometry& geometry, const QString& text, int mergeKey = -1);
    // Shows the selected box's kind in the kind list.
    void showBoxKind();
    // The page and offset fields hold text typed but not yet taken into the design (the field
    // was not left, or refused it).
    bool fieldsPending() const;
    // Saves after the page and box-count checks, with the fields' texts taken into the design;
    // false after the message of what refused or failed.
    bool saveChecked(const std::function<std::optional<Failure>()>& write);
    void showMessages(const DesignerDocument::LoadReport& report);
    // "模板设计 - options.txt": the caption names the current settings file, with a star after
    // it ("options.txt*") while there are unsaved changes.
    void showCaption();
    // File dialogs open where the last one was used, at first in `firstFolder` when one is
    // given, else in the settings file's folder (or the program folder).
    enum class FileDialog { Open, Save };
    QString chooseFile(FileDialog kind, const QString& title, const QString& filter,
                       const QString& firstFolder = QString());
    QString dialogFolder(const QString& firstFolder = QString()) const;

    AppContext m_context;
    DesignerDocument* m_document = nullptr;
    QString m_lastDialogFolder;
    DesignerPanel* m_panel = nullptr;
    QButtonGroup* m_optionGroup = nullptr;

    std::unique_ptr<DesignerWindowSizer> m_sizer;
    DesignSurface* m_surface = nullptr;
    DesignPreview* m_preview = nullptr;
    DesignView* m_view = nullptr;
    ScanTools* m_scanTools = nullptr;

    // The panel's controls are showing the document, not being edited by the user.
    bool m_showing = true;
    bool m_closing = false; // being destroyed
};
