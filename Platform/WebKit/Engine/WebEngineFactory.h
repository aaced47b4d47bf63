#pragma once
// Which engine new web views get: WebKitGTK where a display can be had
// (GTK/GtkRuntime), else the engine that shows the "cannot be shown here"
// panel. Tests of screens install a scripted engine instead; the registry
// reset between tests restores the default.
#include <functional>
#include <memory>

#include "WebEngine.h"

class WebEngineFactory {
public:
    using Maker = std::function<std::unique_ptr<WebEngine>(const WebEngineSetup& setup)>;

    static std::shared_ptr<WebEngineFactory> shared();
    static std::shared_ptr<WebEngineFactory> create() { return std::make_shared<WebEngineFactory>(); }

    // Null restores the default.
    void setMaker(Maker maker) { maker_ = std::move(maker); }
    std::unique_ptr<WebEngine> makeEngine(const WebEngineSetup& setup) const;

private:
    Maker maker_;
};
