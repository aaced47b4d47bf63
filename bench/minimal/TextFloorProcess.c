/* The least a launch that shows text can be: a process that sets up the
 * text stack as the app does (fontconfig over the app's two CJK font
 * files, its scan cached in the sandbox, Pango on Cairo), lays out and
 * draws one line, reports through the pipe it is handed (its first
 * argument, a descriptor) and leaves. The launch benchmarks print the
 * launch against it beside the judged ratio, as what the platform allows.
 *
 * The fonts are added as the app adds them: a folder of links to the files,
 * whose scan fontconfig caches in the sandbox's caches
 * ($QUAVEL_HOME/Library/Caches/text-floor), so only the first start scans;
 * that configuration is also made fontconfig's default, so the system's
 * configuration and font caches are never read. */
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static const char* const kFontFiles[] = {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
                                         "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"};

/* The configuration over the link folder in `caches`; null when it cannot be made. */
static FcConfig* fontConfig(const char* caches) {
    char folder[4096], setup[4600];
    if (snprintf(folder, sizeof folder, "%s/fonts", caches) >= (int)sizeof folder) return NULL;
    if (g_mkdir_with_parents(folder, 0700) != 0) return NULL;
    for (size_t i = 0; i < sizeof kFontFiles / sizeof kFontFiles[0]; ++i) {
        char link[4200];
        snprintf(link, sizeof link, "%s/%s", folder, strrchr(kFontFiles[i], '/') + 1);
        if (access(link, F_OK) != 0 && symlink(kFontFiles[i], link) != 0) return NULL;
    }
    snprintf(setup, sizeof setup, "<fontconfig><cachedir>%s</cachedir></fontconfig>", caches);
    FcConfig* config = FcConfigCreate();
    if (!FcConfigParseAndLoadFromMemory(config, (const FcChar8*)setup, FcFalse) ||
        !FcConfigAppFontAddDir(config, (const FcChar8*)folder)) {
        FcConfigDestroy(config);
        return NULL;
    }
    return config;
}

int main(int argc, char** argv) {
    const char* home = getenv("QUAVEL_HOME");
    if (argc < 2 || !home) return 2;
    char caches[4096];
    snprintf(caches, sizeof caches, "%s/Library/Caches/text-floor", home);
    FcConfig* config = fontConfig(caches);
    if (!config) return 4;

    FcConfigSetCurrent(config); /* as the app's: Pango's start of the default has nothing to do */
    PangoFontMap* fontMap = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fontMap), config);
    PangoContext* context = pango_font_map_create_context(fontMap);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context, options);
    pango_cairo_context_set_resolution(context, 72);
    pango_context_set_round_glyph_positions(context, FALSE);
    PangoLayout* layout = pango_layout_new(context);
    PangoFontDescription* description = pango_font_description_from_string("Noto Sans CJK SC 14px");
    pango_layout_set_font_description(layout, description);
    pango_layout_set_text(layout, "首页 关注 消息 我的 0123456789", -1);

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 750, 60);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, 2, 2);
    cairo_set_source_rgb(cr, 0, 0, 0);
    pango_cairo_update_context(cr, context);
    pango_cairo_show_layout(cr, layout);
    cairo_surface_flush(surface);
    if (pango_layout_get_unknown_glyphs_count(layout) != 0) return 5;  /* the CJK font was not used */

    char done = 1;
    return write(atoi(argv[1]), &done, 1) == 1 ? 0 : 3;
}
