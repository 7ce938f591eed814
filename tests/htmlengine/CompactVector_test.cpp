// The engine's small lists against the standard containers: the same steps
// on both leave the same items, also when a step reads its source out of
// the list it changes, and a list refuses to grow past what it can count.
#include "htmlengine/CompactVector.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

using namespace htmlengine;

namespace {

// An item larger than a pointer.
struct Wide {
    int32_t a;
    int64_t b;
    int16_t c;
    bool operator==(const Wide&) const = default;
};

template <class T>
T Item(int i) {
    if constexpr (std::is_same_v<T, Wide>) {
        return {i, -int64_t(i) * 1000003, int16_t(i * 7)};
    } else if constexpr (std::is_pointer_v<T>) {
        return reinterpret_cast<T>(uintptr_t(i) * 0x10001 + 0x1000);  // never followed
    } else {
        return static_cast<T>(i * 37 + 1);
    }
}

// One step on the list and on a standard vector. Steps named Own take their
// source from the list itself.
struct Step {
    enum Kind {
        Push,       // a new item
        PushOwn,    // item a
        Insert,     // b new items at a
        InsertOwn,  // items b to c (not included) at a
        Erase,      // items a to b, as the engine erases: the rest moved down, the end cut off
        Resize,     // to a items, new ones a new item
        ResizeOwn,  // to a items, new ones item b
        Reserve,    // room for a (where the list has it)
        Copy,       // a copy outlives a change of the original and is assigned back
        Move,       // moved out and back; the emptied list stays usable
        SelfCopy,
        SelfMove,
        Clear,
        Shrink,
    } kind;
    size_t a = 0, b = 0, c = 0;
};

template <class List, class T>
testing::AssertionResult Same(const List& list, const std::vector<T>& want) {
    if (list.size() != want.size()) {
        return testing::AssertionFailure() << list.size() << " items, not " << want.size();
    }
    for (size_t i = 0; i < want.size(); ++i) {
        if (!(list[i] == want[i])) return testing::AssertionFailure() << "item " << i << " differs";
    }
    return testing::AssertionSuccess();
}

template <class List, class T>
void Apply(const Step& s, List& list, std::vector<T>& want, int& next) {
    switch (s.kind) {
    case Step::Push: {
        const T value = Item<T>(next++);
        list.push_back(value);
        want.push_back(value);
        break;
    }
    case Step::PushOwn:
        list.push_back(list[s.a]);
        want.push_back(T(want[s.a]));
        break;
    case Step::Insert: {
        std::vector<T> items;
        for (size_t i = 0; i < s.b; ++i) items.push_back(Item<T>(next++));
        list.insert(list.begin() + s.a, items.data(), items.data() + items.size());
        want.insert(want.begin() + ptrdiff_t(s.a), items.begin(), items.end());
        break;
    }
    case Step::InsertOwn: {
        const std::vector<T> items(want.begin() + ptrdiff_t(s.b), want.begin() + ptrdiff_t(s.c));
        list.insert(list.begin() + s.a, list.begin() + s.b, list.begin() + s.c);
        want.insert(want.begin() + ptrdiff_t(s.a), items.begin(), items.end());
        break;
    }
    case Step::Erase:
        std::copy(list.begin() + s.b, list.end(), list.begin() + s.a);
        list.resize(list.size() - (s.b - s.a), T{});
        want.erase(want.begin() + ptrdiff_t(s.a), want.begin() + ptrdiff_t(s.b));
        break;
    case Step::Resize: {
        const T value = Item<T>(next++);
        list.resize(s.a, value);
        want.resize(s.a, value);
        break;
    }
    case Step::ResizeOwn:
        list.resize(s.a, list[s.b]);
        want.resize(s.a, T(want[s.b]));
        break;
    case Step::Reserve:
        if constexpr (requires { list.reserve(s.a); }) list.reserve(s.a);
        break;
    case Step::Copy: {
        const List copy(list);
        list.clear();
        list.push_back(Item<T>(next++));
        EXPECT_TRUE(Same(copy, want)) << "the copy";
        list = copy;
        break;
    }
    case Step::Move: {
        List moved(std::move(list));
        EXPECT_TRUE(Same(moved, want)) << "moved out";
        list.push_back(Item<T>(next++));
        list.clear();
        list = std::move(moved);
        moved.push_back(Item<T>(next++));
        break;
    }
    case Step::SelfCopy: {
        const List& same = list;
        list = same;
        break;
    }
    case Step::SelfMove: {
        List& same = list;
        list = std::move(same);
        break;
    }
    case Step::Clear:
        list.clear();
        want.clear();
        break;
    case Step::Shrink:
        list.shrink_to_fit();
        break;
    }
}

struct Scenario {
    const char* what;
    std::vector<Step> steps;
};

const Scenario kScenarios[] = {
    {"push past the one item kept inside",
     {{Step::Push}, {Step::Push}, {Step::Push}, {Step::Push}, {Step::Push}, {Step::Push}, {Step::Push}}},
    {"push an item of the list while it grows",
     {{Step::Push}, {Step::PushOwn, 0}, {Step::Push}, {Step::Push}, {Step::PushOwn, 3}, {Step::PushOwn, 4}}},
    {"insert at the front, in the middle and at the end",
     {{Step::Insert, 0, 1}, {Step::Insert, 0, 2}, {Step::Insert, 1, 1}, {Step::Insert, 4, 3}, {Step::Insert, 3, 0},
      {Step::Insert, 7, 9}}},
    {"insert items of the list into itself",
     {{Step::Push}, {Step::InsertOwn, 0, 0, 1}, {Step::Push}, {Step::InsertOwn, 1, 0, 3}, {Step::InsertOwn, 0, 2, 4},
      {Step::InsertOwn, 8, 0, 8}, {Step::InsertOwn, 3, 5, 16}}},
    {"resize from an item of the list",
     {{Step::Push}, {Step::ResizeOwn, 5, 0}, {Step::Push}, {Step::Push}, {Step::ResizeOwn, 20, 6},
      {Step::ResizeOwn, 3, 19}, {Step::ResizeOwn, 4, 2}}},
    {"erase, shrink and clear",
     {{Step::Insert, 0, 8}, {Step::Erase, 2, 5}, {Step::Erase, 0, 1}, {Step::Erase, 3, 4}, {Step::Resize, 2},
      {Step::Resize, 0}, {Step::Shrink}, {Step::Push}, {Step::Resize, 6}, {Step::Clear}, {Step::Shrink},
      {Step::Push}, {Step::Push}}},
    {"copy, move and assign to itself: empty, one item, many",
     {{Step::Copy}, {Step::Move}, {Step::SelfCopy}, {Step::SelfMove}, {Step::Push}, {Step::Copy}, {Step::Move},
      {Step::SelfCopy}, {Step::SelfMove}, {Step::Insert, 1, 12}, {Step::Copy}, {Step::Move}, {Step::SelfCopy},
      {Step::SelfMove}, {Step::Push}}},
    {"exact room, then growth past it",
     {{Step::Reserve, 3}, {Step::Push}, {Step::Push}, {Step::Push}, {Step::PushOwn, 1}, {Step::InsertOwn, 0, 1, 4},
      {Step::Reserve, 2}}},
};

template <class List>
void RunScenarios(const char* list) {
    using T = typename List::value_type;
    for (const Scenario& s : kScenarios) {
        List got;
        std::vector<T> want;
        int next = 1;
        for (size_t i = 0; i < s.steps.size(); ++i) {
            Apply(s.steps[i], got, want, next);
            ASSERT_TRUE(Same(got, want)) << list << ": " << s.what << ", step " << i;
        }
    }
}

// Far more than a list may count, in items that no memory could hold.
using Huge = std::array<char, 1 << 16>;
constexpr size_t kTooMany = kMostListItems + 1;

}  // namespace

TEST(SmallLists, CompactVectorDoesWhatAStandardVectorDoes) {
    RunScenarios<CompactVector<uint8_t>>("1-byte items");
    RunScenarios<CompactVector<int32_t>>("4-byte items");
    RunScenarios<CompactVector<void*>>("pointers");
    RunScenarios<CompactVector<Wide>>("24-byte items");
}

TEST(SmallLists, ThinVectorDoesWhatAStandardVectorDoes) {
    RunScenarios<ThinVector<uint8_t>>("1-byte items");
    RunScenarios<ThinVector<int32_t>>("4-byte items");
    RunScenarios<ThinVector<void*>>("pointers");
    RunScenarios<ThinVector<Wide>>("24-byte items");
}

TEST(SmallLists, SectionTextAppendsLikeAString) {
    // Steps: a piece of the text so far (from, count), new text, or an empty
    // text without data (to the empty text, to the text inside, on the heap).
    constexpr size_t kNew = SIZE_MAX, kNothing = SIZE_MAX - 1;
    const std::pair<size_t, size_t> steps[] = {{kNothing, 0}, {kNew, 0}, {kNothing, 0}, {0, 3}, {1, 4},  {0, 9},
                                               {kNew, 0},     {3, 20},   {2, 37},       {0, 70}, {kNothing, 0}};
    SectionChars got;
    std::string want;
    int next = 0;
    for (const auto& [from, count] : steps) {
        if (from == kNothing) {
            got.append(std::string_view());
        } else if (from == kNew) {
            const std::string text = "abc" + std::to_string(next++);
            got.append(text);
            want.append(text);
        } else {
            got.append(std::string_view(got).substr(from, count));
            want.append(want.substr(from, count));
        }
        ASSERT_EQ(std::string_view(got), want) << "after appending " << from << ", " << count;
    }
}

// A list counts in 32 bits: a request past that is refused and changes
// nothing, and a list doubling its room near the limit stops at it.
TEST(SmallLists, GrowthPastTheCountIsRefused) {
    {
        CompactVector<Huge> list;
        list.push_back(Huge{'x'});
        EXPECT_THROW(list.resize(kTooMany, Huge{}), std::length_error);
        EXPECT_THROW(list.reserve(kTooMany), std::length_error);
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0][0], 'x');
    }
    {
        ThinVector<Huge> list;
        list.push_back(Huge{'x'});
        EXPECT_THROW(list.resize(kTooMany, Huge{}), std::length_error);
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0][0], 'x');
    }
    {
        SectionChars text;
        text.append("abc");
        // Refused before a byte of it is read.
        const char byte = 'y';
        EXPECT_THROW(text.append(std::string_view(&byte, kTooMany)), std::length_error);
        EXPECT_EQ(std::string_view(text), "abc");
    }
    EXPECT_EQ(GrownCapacity(size_t(1) << 31 | 1, size_t(1) << 31), kMostListItems);
    EXPECT_EQ(GrownCapacity(kMostListItems, kMostListItems - 1), kMostListItems);
    EXPECT_EQ(GrownCapacity(5, 4), 8u);
}
