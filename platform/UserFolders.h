// The user's home and Documents folders, found without a shell or a helper program.
#pragma once

#include <string>

// $HOME when it is an absolute path, else the home folder of the user's entry in the
// user database when that is absolute; "" when neither gives one. No trailing '/'.
std::string GetHomeFolder();

// The Documents folder that the text of a user-dirs.dirs file names: the last
// XDG_DOCUMENTS_DIR assignment, quoted or not, with a leading $HOME replaced by the
// home folder (nothing else is expanded); "" when there is none or it is not absolute.
std::string ParseDocumentsFolder(const std::string& userDirs, const std::string& home);

// The user's Documents folder under the given home: XDG_DOCUMENTS_DIR of
// $XDG_CONFIG_HOME/user-dirs.dirs (~/.config when XDG_CONFIG_HOME is unset or not
// absolute), else home/Documents. Created (one level) when missing.
std::string GetDocumentsFolder(const std::string& home);
