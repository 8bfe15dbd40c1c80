#pragma once

#include "design/SettingsLocation.h"

#include <QMap>
#include <QString>

#include <memory>

class QSettings;

// The per-user store that remembers the current settings file between runs: keys OptionsPath
// and OptionsName in section "Stencilry\MySection", with the shrink-to-fit choice and the
// printers' offsets. It is ~/.config/Stencilry/Stencilry.conf; the first store opened where
// there is none yet takes over the keys of the file earlier versions wrote,
// ~/.config/VB and VBA Program Settings/Microsoft Word.conf. On Windows it stays the registry
// place the old program used (application "Microsoft Word"), so its users keep their file.
//
// Tests redirect the default store with
// QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder) before use, or use
// the file constructor.
class SettingsStore {
public:
    SettingsStore();                                // the per-user store
    explicit SettingsStore(const QString& iniFile); // a store in one INI file
    ~SettingsStore();

    // The remembered location; empty texts for absent keys.
    SettingsLocation current() const;
    // Writes both keys together.
    void setCurrent(const SettingsLocation& location);

    // The location the designer binds to when it opens: the remembered file when OptionsPath is
    // not empty and the file exists; otherwise options.txt in appFolder, which is then written
    // to the store. The caller loads the returned file if it exists, and keeps the initial
    // design otherwise.
    SettingsLocation resolveOnOpening(const QString& appFolder);

    // Whether the merge sets a value too wide for its box smaller (key ShrinkToFit, "1" or "0";
    // off when absent).
    bool shrinkToFit() const;
    void setShrinkToFit(bool shrink);
    // The main window's output folder of the last run (key OutputFolder); empty when none.
    QString outputFolder() const;
    void setOutputFolder(const QString& folder);
    // The roster the clerk chose in the main window (key DataFile); empty for the program
    // folder's data workbook.
    QString dataFile() const;
    void setDataFile(const QString& path);
    // The folder photo boxes take their photos from (key PhotoFolder); empty for the default,
    // "照片" beside the data workbook.
    QString photoFolder() const;
    void setPhotoFolder(const QString& folder);
    // The offset remembered for a printer ("x,y" millimetres, section
    // "Stencilry\PrinterOffsets", one key per printer); empty when there is none.
    QString printerOffset(const QString& printer) const;
    void setPrinterOffset(const QString& printer, const QString& offset);
    // Every printer with an offset: printer name -> offset text.
    QMap<QString, QString> printerOffsets() const;

private:
    std::unique_ptr<QSettings> m_settings;
};
