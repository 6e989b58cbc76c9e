/*
 * Maps the columns of a PresentMon CSV header to frame keys and reads rows through that map. The
 * map is built once from the header; for each row split() must succeed before the fields are read,
 * as the readers use the pieces it stored. Missing columns, short rows and unreadable numbers
 * become empty values instead of errors.
 */
#include "frames/presentmon_columns.h"

#include <charconv>
#include <cmath>

namespace vq::frames {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string_view trim_blanks(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

bool is_header_line(std::string_view line) {
  return line.find("Application") != std::string_view::npos && line.find(',') != std::string_view::npos;
}

// The pieces are views into line, so its text must outlive them. An empty line yields one empty
// field, and "a,,b" yields three.
void split_commas(std::string_view line, std::vector<std::string_view>& fields) {
  fields.clear();
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = line.find(',', start);
    if (comma == std::string_view::npos) {
      fields.push_back(line.substr(start));
      return;
    }
    fields.push_back(line.substr(start, comma - start));
    start = comma + 1;
  }
}

std::optional<double> parse_field_number(std::string_view field) {
  field = trim_blanks(field);
  // from_chars takes no plus sign; a number text may carry one.
  if (field.size() > 1 && field.front() == '+' && field[1] != '-' && field[1] != '+') field.remove_prefix(1);
  double value = 0;
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  // The whole field must be a number, so "12ms" and a blank field are both refused.
  if (error != std::errc() || end != field.data() + field.size() || field.empty()) return std::nullopt;
  // from_chars also accepts "nan" and "inf", which count here as no value.
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

ColumnMap ColumnMap::from_header(std::string_view header) {
  std::vector<std::string_view> names;
  split_commas(header, names);
  ColumnMap map;
  for (const Column& column : kColumns) {
    // Names are tried in order of preference and the first one present in the header wins; an
    // empty name ends the list.
    for (std::string_view candidate : column.names) {
      if (candidate.empty()) break;
      std::optional<std::size_t> found;
      for (std::size_t i = 0; i < names.size() && !found; ++i) {
        // Should a name occur twice in the header, the leftmost column is used.
        if (names[i] == candidate) found = i;
      }
      if (found) {
        map.index_[static_cast<std::size_t>(column.key)] = found;
        break;
      }
    }
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) map.names_ += ',';
    map.names_ += names[i];
  }
  return map;
}

bool RowReader::split(std::string_view line) {
  split_commas(line, fields_);
  const std::optional<std::size_t> ft = map_.index(FrameKey::ft);
  // False when the header has no ft column or the row ends before it; other columns may be
  // missing.
  return ft && *ft < fields_.size();
}

std::optional<std::string_view> RowReader::field(FrameKey key) const {
  const std::optional<std::size_t> i = map_.index(key);
  if (!i || *i >= fields_.size()) return std::nullopt;
  return fields_[*i];
}

std::optional<double> RowReader::number(FrameKey key) const {
  const std::optional<std::string_view> text = field(key);
  return text ? parse_field_number(*text) : std::nullopt;
}

ParsedRow RowReader::parse() const {
  ParsedRow row;
  row.ft = number(FrameKey::ft);
  row.gb = number(FrameKey::gb);
  row.cb = number(FrameKey::cb);
  row.cw = number(FrameKey::cw);
  // Unlike the optional numbers, gq keeps the default of ParsedRow when the field has no number.
  if (auto gq = number(FrameKey::gq)) row.gq = *gq;
  row.lat = number(FrameKey::lat);
  row.pclat = number(FrameKey::pclat);
  row.inp = number(FrameKey::inp);
  row.dc = number(FrameKey::dc);
  row.mode = field(FrameKey::mode);
  row.sc = field(FrameKey::sc);
  row.ftype = field(FrameKey::ftype);
  return row;
}

}  // namespace vq::frames
