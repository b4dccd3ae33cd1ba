#pragma once
// Names for the windows a wall pane opens on the control server: a prefix and eight
// random digits. The server and the panes key windows by name, so a name already
// in use on the wall is drawn again.
#include <functional>
#include <string>

// `taken` answers whether a name is already in use; the name returned is not.
std::string MakeWindowName(const std::string& prefix, const std::function<bool(const std::string&)>& taken);
