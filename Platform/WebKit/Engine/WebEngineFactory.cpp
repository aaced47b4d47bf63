#include "WebEngineFactory.h"

#include "SingletonRegistry.h"
#include "UnavailableWebEngine.h"
#include "WebKitGtkEngine.h"

std::shared_ptr<WebEngineFactory> WebEngineFactory::shared() {
    return SingletonRegistry::shared<WebEngineFactory>();
}

std::unique_ptr<WebEngine> WebEngineFactory::makeEngine(const WebEngineSetup& setup) const {
    if (maker_) return maker_(setup);
    std::string reason;
    if (auto engine = WebKitGtkEngine::make(setup, &reason)) return engine;
    return std::make_unique<UnavailableWebEngine>(setup.client, reason);
}
