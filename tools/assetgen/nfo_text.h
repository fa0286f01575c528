// The words of the NFO: prose paragraphs and lists of our own, which nfo.cpp lays out in boxes
// and columns of code page 437 art.
#pragma once

#include <string_view>
#include <vector>

namespace assetgen::nfo {

struct Section {
  std::string_view title;
  std::vector<std::string_view> paragraphs;
};

const std::vector<Section>& ProseSections();

struct Member {
  std::string_view handle, role, years, words;
};
const std::vector<Member>& Members();

// Invented names for the greetings, the party reports and the release list.
const std::vector<std::string_view>& GroupNames();
const std::vector<std::string_view>& PartyNames();
const std::vector<std::string_view>& TitleWordsA();
const std::vector<std::string_view>& TitleWordsB();

}  // namespace assetgen::nfo
