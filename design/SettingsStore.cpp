/*
 * Keeps the designer's per-user preferences in QSettings: the current settings file's folder and
 * name, shrink-to-fit, output folder, data file, photo folder, and one offset text per printer.
 * The default constructor opens the platform's native per-user store, and on systems other than
 * Windows it copies in keys from the earlier location once. The other constructor uses a given INI
 * file. Most setters call sync(), so each change is written at once. resolveOnOpening replaces a
 * remembered file that is no longer a regular file with options.txt in the program folder, and
 * stores that choice.
 */
#include "design/SettingsStore.h"

#include <QFileInfo>
#include <QSettings>

namespace {
#ifdef Q_OS_WIN
// On Windows the place the old program's per-user settings live (under
// HKEY_CURRENT_USER\Software\VB and VBA Program Settings), so its users keep their current file.
const QString StoreOrganisation = QStringLiteral("VB and VBA Program Settings");
const QString StoreApplication = QStringLiteral("Microsoft Word");
#else
// ~/.config/Stencilry/Stencilry.conf.
const QString StoreOrganisation = QStringLiteral("Stencilry");
const QString StoreApplication = QStringLiteral("Stencilry");
// Where earlier versions kept them: the Windows program's registry path as a file,
// ~/.config/VB and VBA Program Settings/Microsoft Word.conf.
const QString EarlierOrganisation = QStringLiteral("VB and VBA Program Settings");
const QString EarlierApplication = QStringLiteral("Microsoft Word");
#endif
// All keys share one section prefix. Printer offsets form a separate group whose child keys are
// printer names.
const QString PathKey = QStringLiteral("Stencilry/MySection/OptionsPath");
const QString NameKey = QStringLiteral("Stencilry/MySection/OptionsName");
const QString ShrinkKey = QStringLiteral("Stencilry/MySection/ShrinkToFit");
const QString OutputFolderKey = QStringLiteral("Stencilry/MySection/OutputFolder");
const QString DataFileKey = QStringLiteral("Stencilry/MySection/DataFile");
const QString PhotoFolderKey = QStringLiteral("Stencilry/MySection/PhotoFolder");
const QString PrinterOffsetsGroup = QStringLiteral("Stencilry/PrinterOffsets");

// The per-user store; at the first start that finds no store of ours but one an earlier version
// wrote, its keys are copied in (the earlier file is left as it is, and never read again once
// ours exists).
std::unique_ptr<QSettings> openUserStore() {
    auto settings = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                                StoreOrganisation, StoreApplication);
#ifndef Q_OS_WIN
    // Once our own file exists, the earlier store is never read again, so the copy happens at most
    // once.
    if (QFileInfo::exists(settings->fileName()))
        return settings;
    const QSettings earlier(QSettings::NativeFormat, QSettings::UserScope, EarlierOrganisation,
                            EarlierApplication);
    // When the earlier store is missing or could not be read, the new store is returned empty.
    if (!QFileInfo::exists(earlier.fileName()) || earlier.status() != QSettings::NoError)
        return settings;
    const QStringList keys = earlier.allKeys();
    // Every key is copied under the same name, printer offsets included. sync then creates our
    // file, so the next start takes the early return.
    for (const QString& key : keys)
        settings->setValue(key, earlier.value(key));
    settings->sync();
#endif
    return settings;
}
} // namespace

SettingsStore::SettingsStore() : m_settings(openUserStore()) {}

SettingsStore::SettingsStore(const QString& iniFile)
    : m_settings(std::make_unique<QSettings>(iniFile, QSettings::IniFormat)) {}

SettingsStore::~SettingsStore() = default;

SettingsLocation SettingsStore::current() const {
    // Missing keys read as empty strings, which resolveOnOpening treats as nothing remembered.
    return {m_settings->value(PathKey).toString(), m_settings->value(NameKey).toString()};
}

void SettingsStore::setCurrent(const SettingsLocation& location) {
    m_settings->setValue(PathKey, location.folder);
    m_settings->setValue(NameKey, location.name);
    m_settings->sync();
}

SettingsLocation SettingsStore::resolveOnOpening(const QString& appFolder) {
    const SettingsLocation remembered = current();
    // An empty folder counts as nothing remembered, because filePath would be empty in that case.
    if (!remembered.folder.isEmpty() && QFileInfo(remembered.filePath()).isFile())
        return remembered;
    const SettingsLocation fallback = SettingsLocation::defaultIn(appFolder);
    setCurrent(fallback);
    return fallback;
}

bool SettingsStore::shrinkToFit() const {
    // The flag is stored as the text "1" or "0", and only "1" means true, so a missing key reads
    // as false.
    return m_settings->value(ShrinkKey).toString() == QLatin1String("1");
}

void SettingsStore::setShrinkToFit(bool shrink) {
    m_settings->setValue(ShrinkKey, shrink ? QStringLiteral("1") : QStringLiteral("0"));
    m_settings->sync();
}

QString SettingsStore::outputFolder() const {
    return m_settings->value(OutputFolderKey).toString();
}

void SettingsStore::setOutputFolder(const QString& folder) {
    m_settings->setValue(OutputFolderKey, folder);
    m_settings->sync();
}

QString SettingsStore::dataFile() const {
    return m_settings->value(DataFileKey).toString();
}

void SettingsStore::setDataFile(const QString& path) {
    m_settings->setValue(DataFileKey, path);
    m_settings->sync();
}

QString SettingsStore::printerOffset(const QString& printer) const {
    // A printer with no stored offset gives an empty string.
    return m_settings->value(PrinterOffsetsGroup + QLatin1Char('/') + printer).toString();
}

void SettingsStore::setPrinterOffset(const QString& printer, const QString& offset) {
    m_settings->setValue(PrinterOffsetsGroup + QLatin1Char('/') + printer, offset);
    m_settings->sync();
}

QMap<QString, QString> SettingsStore::printerOffsets() const {
    QMap<QString, QString> offsets;
    // beginGroup changes the store's current group, and endGroup restores it before returning.
    // childKeys lists only the group's direct keys, so each entry maps a printer name to its
    // offset text.
    m_settings->beginGroup(PrinterOffsetsGroup);
    for (const QString& printer : m_settings->childKeys())
        offsets.insert(printer, m_settings->value(printer).toString());
    m_settings->endGroup();
    return offsets;
}

QString SettingsStore::photoFolder() const {
    return m_settings->value(PhotoFolderKey).toString();
}

void SettingsStore::setPhotoFolder(const QString& folder) {
    // An empty folder removes the key rather than storing an empty string; photoFolder returns an
    // empty string either way.
    if (folder.isEmpty())
        m_settings->remove(PhotoFolderKey);
    else
        m_settings->setValue(PhotoFolderKey, folder);
}
