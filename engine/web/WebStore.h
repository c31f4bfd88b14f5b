// The browser's saved-settings store: the whole map as one JSON value in
// localStorage under "<prefix>settings", in the same format as the desktop
// settings file. localStorage replaces a value whole, so a closed tab leaves
// either the old or the new settings. A value that does not parse is kept
// aside under "<prefix>settings.corrupt" and the game starts as on a first run;
// one whose keys are only partly bad keeps the good keys.
#pragma once

#include <string>

#include "engine/Store.h"

namespace eng {

class WebStoreBackend : public StoreBackend {
  public:
    explicit WebStoreBackend(const std::string& prefix = "vulmek:") : key_(prefix + "settings") {}
    StoreMap load() override;
    bool save(const StoreMap& values) override;
    std::string lastError() const override { return error_; }
    bool loadDroppedKeys() const override { return dropped_; }
    const std::string& key() const { return key_; }

  private:
    std::string key_;
    std::string error_;
    bool dropped_ = false;
};

}  // namespace eng
