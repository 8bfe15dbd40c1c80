// A settings file that loads in full must save and load back to the same design.
#include "design/DesignSnapshot.h"
#include "design/SettingsFile.h"
#include "design/TemplateDesign.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    TemplateDesign loaded = TemplateDesign::initial();
    const SettingsLoad load = SettingsFile::parse(bytes, loaded);
    // Only a complete design with a count the writer takes is saved.
    if (!load.ok() || !loaded.boxCountValue())
        return 0;

    DesignSnapshot snapshot;
    snapshot.take(loaded);
    const QByteArray saved = SettingsFile::bytes(snapshot);
    TemplateDesign reloaded = TemplateDesign::initial();
    const SettingsLoad again = SettingsFile::parse(saved, reloaded);
    if (!again.ok()) {
        std::fprintf(stderr, "saved file does not load: %s\n", qPrintable(again.failure->text()));
        std::abort();
    }
    if (!(reloaded == loaded)) {
        std::fprintf(stderr, "reloaded design differs\n");
        std::abort();
    }
    // Saving the reloaded design gives the same bytes.
    DesignSnapshot second;
    second.take(reloaded);
    if (SettingsFile::bytes(second) != saved) {
        std::fprintf(stderr, "second save differs\n");
        std::abort();
    }
    return 0;
}
