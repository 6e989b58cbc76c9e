// What an entry of the file system is without following it, and removing or emptying a folder tree
// that may hold links. Every delete of a tree and every "is it a link" test goes through here.
//
// Windows marks every symbolic link, junction and mount point with the reparse-point attribute.
// std::filesystem under MinGW never reports one as a symlink, and Wine gives it a reparse tag of 0,
// so the attribute alone decides: an entry that carries it is a link, removed as an entry and never
// entered, whatever it points to.
#pragma once

#include <cstdint>
#include <filesystem>

namespace vq::core {

enum class EntryKind { missing, file, folder, link };

// The entry itself, never what a link points to. An entry that cannot be examined for another
// reason than its absence counts as a link: nothing enters or measures it.
EntryKind entry_kind(const std::filesystem::path& path);

inline bool is_link(const std::filesystem::path& path) { return entry_kind(path) == EntryKind::link; }
inline bool is_real_folder(const std::filesystem::path& path) {
  return entry_kind(path) == EntryKind::folder;
}
inline bool is_plain_file(const std::filesystem::path& path) { return entry_kind(path) == EntryKind::file; }
inline bool entry_exists(const std::filesystem::path& path) { return entry_kind(path) != EntryKind::missing; }

// For walks that only look (searches, sizes), by the attributes and the reparse tag a folder search
// reports: a link or junction carries the name-surrogate bit, a cloud placeholder's folder does not
// and is entered; a tag of 0, all that Wine reports, says nothing and counts as a link, so that no
// walk goes through one into a loop or into another tree.
bool is_listed_link(std::uint32_t attributes, std::uint32_t reparse_tag);

// Removes the entry and, when it is a real folder, everything inside it, read-only files included;
// a link anywhere in the tree, the entry itself too, is removed as a link. True when nothing of it
// is left (also when there was nothing).
bool remove_tree(const std::filesystem::path& path);

// Deletes everything inside the folder the same way and keeps the folder itself, which may be a link
// to the folder meant (a cache moved to another drive); below it no link is entered. Adds the sizes
// of the deleted files to `bytes_freed` and counts the entries that stayed in `failed`.
void delete_tree_contents(const std::filesystem::path& folder, std::uint64_t& bytes_freed,
                          std::uint64_t& failed);

}  // namespace vq::core
