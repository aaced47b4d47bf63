#pragma once
// Text layout with Pango. Fonts come only from the CJK font files loaded
// into a private fontconfig setup (FontConfigSetup.h, with its scan cached
// under Library/Caches), so measurement and drawing do not depend on what
// else the machine has installed: every family name falls back to them.
// Hinting is off, so figures scale with the size.
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>

#include "TextLayoutEngine.h"

typedef struct _FcConfig FcConfig;
typedef struct _PangoFontMap PangoFontMap;
typedef struct _PangoContext PangoContext;
typedef struct _PangoFontDescription PangoFontDescription;

class PangoTextEngine : public TextLayoutEngine, public std::enable_shared_from_this<PangoTextEngine> {
public:
    static constexpr const char* kRegularFontFile = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
    static constexpr const char* kBoldFontFile = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";

    PangoTextEngine();
    ~PangoTextEngine() override;
    PangoTextEngine(const PangoTextEngine&) = delete;
    PangoTextEngine& operator=(const PangoTextEngine&) = delete;

    FontMetrics metricsOfFont(const UIFont& font) override;
    // Opens the regular and bold faces and shapes a line in each size the
    // first screens set text in, so their first layouts find the faces
    // loaded and the fonts' metrics worked out.
    void warmUp();
    std::shared_ptr<TextLayout> layout(const NSAttributedString& text, const TextLayoutOptions& options) override;

    // Pango's objects are not thread-safe: every use holds this lock.
    std::mutex& mutex() { return mutex_; }
    PangoContext* context() const { return context_; }
    static PangoFontDescription* describe(const UIFont& font);

    // Whether the engine, going at exit, ends fontconfig altogether (which
    // frees its default configuration). A process where another library
    // uses fontconfig to the end (GTK, for web pages) must not end it.
    static void setEndsFontconfigAtExit(bool ends);

private:
    std::mutex mutex_;
    FcConfig* config_ = nullptr;
    PangoFontMap* fontMap_ = nullptr;
    PangoContext* context_ = nullptr;
    std::map<std::tuple<std::string, double, double, bool>, FontMetrics> metricsCache_;

    FontMetrics metricsLocked(const UIFont& font);
};
