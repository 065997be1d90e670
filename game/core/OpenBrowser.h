#pragma once
// Opens a web address in the browser; a button target.
#include <string>

#include "engine/core/Component.h"

class OpenBrowser : public engine::Component {
public:
    void OpenHTML(const std::string& url);
};
