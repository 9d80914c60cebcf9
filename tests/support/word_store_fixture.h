// SPDX-License-Identifier: GPL-3.0-or-later
// A word list made in memory from a text, for tests that need a loaded list
// without an archive: lines are found as wordListLoad finds them (one ends
// at each line feed, and bytes after the last line feed make one more), and
// the text lies in a block of its exact size, so that a read past its end is
// caught by the sanitizers. While loaded it is also the library's default
// handle, the one the exports search.
#ifndef KROAZER_TESTS_WORD_STORE_FIXTURE_H
#define KROAZER_TESTS_WORD_STORE_FIXTURE_H

#include "search_index.h"
#include "vezed_default.h"
#include "word_list_state.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

class MemoryWordStore {
public:
    MemoryWordStore() = default;
    MemoryWordStore(const MemoryWordStore &) = delete;
    MemoryWordStore &operator=(const MemoryWordStore &) = delete;
    ~MemoryWordStore() { unload(); }

    // Makes text the loaded list, with its index noted afresh.
    void load(const std::string &text)
    {
        unload();
        data_.reset(new unsigned char[text.empty() ? 1 : text.size()]);
        std::memcpy(data_.get(), text.data(), text.size());
        lines_.clear();
        size_t start = 0;
        for (size_t i = 0; i < text.size(); i++) {
            if (text[i] == '\n') {
                lines_.push_back(data_.get() + start);
                start = i + 1;
            }
        }
        if (start < text.size())
            lines_.push_back(data_.get() + start);
        list_ = wordListOpen(nullptr);
        WordStore &store = list_->store;
        store.count = static_cast<uint32_t>(lines_.size());
        lines_.push_back(data_.get() + text.size());
        store.lines = lines_.data();
        store.data = data_.get();
        searchIndexBuild(&list_->index, store.lines, store.count);
        before_ = vezedReplaceDefaultList(list_);
    }

    // The words, each ended by CR LF, as the loaded list.
    void loadWords(const std::vector<std::string> &words)
    {
        std::string text;
        for (const std::string &word : words)
            text += word + "\r\n";
        load(text);
    }

    // The list, or null when none is loaded.
    WordList *list() const { return list_; }

    // No list is loaded any more (when this one was); the default handle is
    // the one there before.
    void unload()
    {
        if (!list_)
            return;
        if (vezedDefaultList() == list_)
            vezedReplaceDefaultList(before_);
        // The text and the table are this fixture's, not the list's: the
        // list closes with none (a null block is no block to give back).
        list_->store.count = 0;
        list_->store.lines = nullptr;
        list_->store.data = nullptr;
        wordListClose(list_);
        list_ = nullptr;
    }

private:
    WordList *list_ = nullptr;
    WordList *before_ = nullptr;
    std::unique_ptr<unsigned char[]> data_;
    std::vector<unsigned char *> lines_;
};

#endif
