// Where the program keeps its files: the folder of the executable and the data folder in it.
#pragma once

#include <filesystem>

namespace vq::core {

// The folder of the running executable, found once per run on first use; "." when the executable's
// path cannot be obtained or has no parent. Safe under concurrent first calls.
std::filesystem::path program_dir();

// The program folder joined with "data". Asking for it does not create it: whoever writes into it
// creates it.
std::filesystem::path data_dir();

// The full path of the running executable; empty when it cannot be obtained.
std::filesystem::path executable_path();

}  // namespace vq::core
