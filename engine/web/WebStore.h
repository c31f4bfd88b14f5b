// The browser's saved-settings store: the whole map as one JSON value in
// localStorage under "<prefix>settings", in the same format as the desktop
// settings file. localStorage replaces a value whole, so a closed tab leaves
// either the old or the new settings. A value that does not parse is kept
// aside under "<prefix>settings.corrupt" and the settings as they were at the
// start of the session before, kept under "<prefix>settings.bak", are read
// instead (or none, as on a first run); one whose keys are only partly bad keeps
// the good keys.
//
// Two tabs of the game share the value: a save reads it again and lays only this
// tab's changes over it, in one step of the page (localStorage is not shared
// with another tab in the middle of it), and a "storage" event tells this tab
// when the other saved, so it reads the other's values before its next frame.
#pragma once

#include <string>

#include "engine/Store.h"

namespace eng {

class WebStoreBackend : public StoreBackend {
  public:
    explicit WebStoreBackend(const std::string& prefix = "vulmek:");
    StoreMap load() override;
    bool save(const StoreMap& values) override;
    bool saveChanges(const StoreMap& values, const StoreChanges& changes, StoreMap& merged) override;
    std::optional<StoreMap> changedElsewhere() override;
    StoreMap previousCopy() override;
    std::string keepAside() override;
    std::string lastError() const override { return error_; }
    StoreSource source() const override { return source_; }
    const std::string& key() const { return key_; }

  private:
    std::string key_;
    std::string error_;
    StoreSource source_ = StoreSource::Read;
    std::string lastText_;   // the value as this tab last read or wrote it
    bool copyKept_ = false;  // the copy of this session's start is kept
};

}  // namespace eng
