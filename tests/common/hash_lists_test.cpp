/*
 * Tests the string-keyed hash TStringHash, the two indexed string lists THStringList2 and
 * THStringList, the locking TGHStringList and the variant-keyed TVariantHash. The list tests
 * settle which line IndexOf answers when lines are equal: THStringList2 answers the line written
 * most recently, and THStringList answers the one with the highest index. A randomised test
 * applies thousands of edits to both lists and to a plain vector of lines that carry ages, then
 * checks every look-up against a linear scan. Two threaded tests cover appends made under the
 * list's lock and reads made after PrepareLookups.
 */
#include "common/ascii_case.h"
#include "common/hashed_string_list.h"
#include "common/string_hash.h"
#include "common/variant_hash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <thread>
#include <vector>

using namespace common;

TEST(StringHash, AbsentKeysAndDuplicates)
{
    TStringHash h(256);
    // A key that was never added answers -1, Modify on it reports false without adding it, and
    // Remove on it does no harm.
    EXPECT_EQ(h.ValueOf("none"), -1);
    EXPECT_FALSE(h.Modify("none", 5));
    EXPECT_EQ(h.ValueOf("none"), -1);
    h.Remove("none");

    h.Add("k", 1);
    // Adding an existing key keeps both entries. Look-ups see the later entry until it is removed,
    // and then the earlier value 1 shows again.
    h.Add("k", 2);
    h.Add("K", 3); // keys compare exactly
    EXPECT_EQ(h.ValueOf("k"), 2);
    EXPECT_EQ(h.ValueOf("K"), 3);
    EXPECT_TRUE(h.Modify("k", 20));
    EXPECT_EQ(h.ValueOf("k"), 20);
    h.Remove("k"); // the newest goes first
    EXPECT_EQ(h.ValueOf("k"), 1);
    // For a present key, Find's result dereferences to something that tests true and has a Key
    // field; for "zz" it tests false.
    ASSERT_TRUE(*h.Find("k"));
    EXPECT_EQ((*h.Find("k"))->Key, "k");
    EXPECT_FALSE(*h.Find("zz"));
    h.Clear();
    EXPECT_EQ(h.ValueOf("k"), -1);
    EXPECT_EQ(h.ValueOf("K"), -1);
}

TEST(StringHash, HashKinds)
{
    TStringHash shift(256, StringHashKind::ShiftXor);
    TStringHash rotate(256, StringHashKind::RotateXor);
    // Worked values for "ab": ShiftXor gives (97 << 7) ^ 98 = 12416 ^ 98 = 12514, and RotateXor
    // gives (97 << 2) ^ 98 = 388 ^ 98 = 486.
    EXPECT_EQ(shift.HashOf("ab"), (97u << 7) ^ 98u);
    EXPECT_EQ(rotate.HashOf("ab"), (97u << 2) ^ 98u);
    // Every hash must stay below 2^31, including the hash of the empty string, of a long key and
    // of bytes above 0x7F.
    for (const char* key : {"", "a", "zzzzzzzzzzzz", "\xB5\xC7\xC2\xBC"})
        EXPECT_LT(shift.HashOf(key), 0x80000000u) << key;
    EXPECT_THROW(TStringHash(0), std::invalid_argument);
}

TEST(StringHash, LongChainIsFreedWithoutRecursion)
{
    // With a single bucket, all 200000 keys sit in one chain, which Clear must free without
    // recursing once per node.
    TStringHash h(1);
    for (int i = 0; i < 200000; ++i)
        h.Add(std::to_string(i), i);
    EXPECT_EQ(h.ValueOf("0"), 0);
    EXPECT_EQ(h.ValueOf("199999"), 199999);
    h.Clear();
    EXPECT_EQ(h.ValueOf("0"), -1);
}

TEST(HStringList2, LookUpsAnswerCurrentIndexes)
{
    THStringList2 l;
    l.Add("a");
    l.Add("b");
    l.Add("a");
    EXPECT_EQ(l.IndexOf("a"), 2); // the newest of equal lines
    EXPECT_EQ(l.IndexOf("A"), 2); // not case-sensitive by default
    EXPECT_EQ(l.IndexOf("c"), -1);

    l.Delete(0); // b, a
    EXPECT_EQ(l.IndexOf("b"), 0);
    EXPECT_EQ(l.IndexOf("a"), 1);
    l.Delete(1); // b
    EXPECT_EQ(l.IndexOf("a"), -1);

    l.Insert(0, "x"); // x, b
    EXPECT_EQ(l.IndexOf("x"), 0);
    EXPECT_EQ(l.IndexOf("b"), 1);

    l.Put(1, "y"); // x, y
    EXPECT_EQ(l.IndexOf("y"), 1);
    EXPECT_EQ(l.IndexOf("b"), -1);

    // After Clear the index starts again from empty, so the next Add lands at index 0.
    l.Clear();
    EXPECT_EQ(l.IndexOf("x"), -1);
    l.Add("x");
    EXPECT_EQ(l.IndexOf("x"), 0);
}

TEST(HStringList2, NewestDuplicateWinsWhereverItStands)
{
    THStringList2 l;
    l.Add("a");
    l.Add("m");
    l.Insert(0, "A"); // A, a, m: the inserted line is the newest
    EXPECT_EQ(l.IndexOf("a"), 0);
    l.Put(1, "a"); // written again: now line 1 is the newest
    EXPECT_EQ(l.IndexOf("a"), 1);
    // Exchange moves lines but keeps track of which one was written last, so the answer follows
    // the newest line to position 0.
    l.Exchange(0, 1); // a(newest), A, m
    EXPECT_EQ(l.IndexOf("a"), 0);
    // Once the newest line is gone, the remaining equal line A at position 0 is the answer.
    l.Delete(0);
    EXPECT_EQ(l.IndexOf("a"), 0);
}

TEST(HStringList2, CaseSensitivityAndSorting)
{
    THStringList2 l;
    l.Add("abc");
    EXPECT_EQ(l.IndexOf("ABC"), 0);
    // With case sensitivity switched on, the same list stops matching ABC, because it was found
    // before only through the case-blind comparison.
    l.SetCaseSensitive(true);
    EXPECT_EQ(l.IndexOf("ABC"), -1);
    EXPECT_EQ(l.IndexOf("abc"), 0);

    THStringList2 s;
    // With sorting on, Add places each line in order, so the three words land at positions 0, 1
    // and 2 whatever order they were added in.
    s.SetSorted(true);
    for (const char* t : {"pear", "apple", "fig"})
        s.Add(t);
    EXPECT_EQ(s.IndexOf("apple"), 0);
    EXPECT_EQ(s.IndexOf("fig"), 1);
    EXPECT_EQ(s.IndexOf("pear"), 2);
    EXPECT_EQ(s.Add("FIG"), 1); // an ignored duplicate answers the line already there
    EXPECT_EQ(s.Count(), 3);
}

TEST(HStringList2, TextSplitsAtEveryLineEndAndRebuildsTheIndex)
{
    THStringList2 l;
    l.Add("stale");
    // Worked split: b ends at CR LF, a ends at LF, the lone CR after it ends an empty line, and c
    // ends at its CR, which gives four lines. Text puts CR LF after each line, and stale is no
    // longer found.
    l.SetText("b\r\na\n\rc\r");
    EXPECT_EQ(l.Text(), "b\r\na\r\n\r\nc\r\n");
    EXPECT_EQ(l.Count(), 4);
    EXPECT_EQ(l.IndexOf("stale"), -1);
    EXPECT_EQ(l.IndexOf("C"), 3);

    THStringList2 s;
    s.SetSorted(true);
    // A sorted list also sorts the lines that SetText loads, so look-ups must follow the sorted
    // positions.
    s.SetText("pear\napple\nfig");
    EXPECT_EQ(s.Text(), "apple\r\nfig\r\npear\r\n");
    EXPECT_EQ(s.IndexOf("pear"), 2);
}

TEST(HStringList, HighestIndexWinsAndNames)
{
    THStringList l;
    l.Add("a");
    l.Add("b");
    l.Add("a");
    EXPECT_EQ(l.IndexOf("a"), 2);
    l.Delete(2);
    EXPECT_EQ(l.IndexOf("a"), 0);
    l.Insert(0, "a"); // a, a, b: the higher index wins, not the newer line
    EXPECT_EQ(l.IndexOf("a"), 1);

    THStringList n;
    // A name is the text before the first separator. "k=1" and "k=2" both name k, "plain" has no
    // name, and "=empty" has the empty name.
    for (const char* t : {"k=1", "k=2", "plain", "=empty"})
        n.Add(t);
    EXPECT_EQ(n.IndexOfName("k"), 1);
    EXPECT_EQ(n.IndexOfName("K"), 1);
    EXPECT_EQ(n.IndexOfName("plain"), -1);
    EXPECT_EQ(n.IndexOfName(""), 3);
    EXPECT_EQ(n.IndexOf("k=1"), 0);
    n.Delete(0);
    EXPECT_EQ(n.IndexOfName("k"), 0);
    // With ':' as the separator, no existing line names k, while the newly added k:3 at index 3
    // does.
    n.SetNameValueSeparator(':');
    EXPECT_EQ(n.IndexOfName("k"), -1);
    n.Add("k:3");
    EXPECT_EQ(n.IndexOfName("k"), 3);
}

namespace {

// One line of the model, with the counter value of its last write, which decides which of several
// equal lines is the newest.
struct ModelLine {
    std::string text;
    std::uint64_t age;
};

// Reference answers by a linear scan: the winning line among those whose key equals `key`.
int ReferenceIndexOf(const std::vector<ModelLine>& lines, std::string_view key, bool newest, bool byName)
{
    int best = -1;
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        std::string_view k = lines[i].text;
        if (byName) {
            // Names split at the first '=' only. A line with no '=' has no name and is skipped,
            // while "=x" gives the empty name.
            const std::size_t p = k.find('=');
            if (p == std::string_view::npos)
                continue;
            k = k.substr(0, p);
        }
        if (!EqualsNoCase(k, key))
            continue;
        // Without `newest`, every later match replaces the earlier one, so the highest index wins;
        // with it, only a larger age replaces.
        if (best < 0 || !newest || lines[i].age > lines[best].age)
            best = i;
    }
    return best;
}

} // namespace

// Every kind of edit, each followed by look-ups, so both the in-place upkeep of the index and its
// rebuilds are checked against a plain scan of the lines.
TEST(HashedLists, RandomEditsMatchALinearScan)
{
    std::mt19937 rng(12345);
    // The words mix case variants, name=value lines, an empty name and an empty value, so
    // duplicates and case-blind matches come up often. The name "zz" never matches.
    const std::vector<std::string> words = {"a", "A", "b", "cc", "CC", "dd", "e", "a=1", "A=2", "b=", "=x", "hh"};
    const std::vector<std::string> names = {"a", "b", "", "cc", "zz"};
    THStringList2 newest;
    THStringList highest;
    std::vector<ModelLine> model;
    std::uint64_t age = 0;
    for (int step = 0; step < 3000; ++step) {
        const std::string& w = words[rng() % words.size()];
        // Ops 0 to 7 add, 8 to 11 insert, 12 to 15 delete, 16 and 17 put, 18 exchanges and 19
        // sorts. An empty model forces an add, because the other edits need an existing line.
        const int op = static_cast<int>(rng() % 20);
        const int n = static_cast<int>(model.size());
        if (op < 8 || n == 0) {
            newest.Add(w);
            highest.Add(w);
            model.push_back({w, ++age});
        } else if (op < 12) {
            // Insert may go at n, the end of the list, hence the modulo n + 1.
            const int at = static_cast<int>(rng() % (n + 1));
            newest.Insert(at, w);
            highest.Insert(at, w);
            model.insert(model.begin() + at, {w, ++age});
        } else if (op < 16) {
            const int at = static_cast<int>(rng() % n);
            newest.Delete(at);
            highest.Delete(at);
            model.erase(model.begin() + at);
        } else if (op < 18) {
            const int at = static_cast<int>(rng() % n);
            newest.Put(at, w);
            highest.Put(at, w);
            // Put counts as a new write, so the line takes a fresh age and may become the newest.
            model[at] = {w, ++age};
        } else if (op < 19) {
            const int a = static_cast<int>(rng() % n);
            const int b = static_cast<int>(rng() % n);
            newest.Exchange(a, b);
            highest.Exchange(a, b);
            // Exchange moves lines together with their ages, which stay unchanged.
            std::swap(model[a], model[b]);
        } else {
            newest.Sort();
            highest.Sort();
            // A stable sort with the list's own comparer leaves equal lines in their earlier
            // order, which is where the model expects the lists to keep them.
            std::stable_sort(model.begin(), model.end(), [&newest](const ModelLine& a, const ModelLine& b) {
                return newest.CompareStrings(a.text, b.text) < 0;
            });
        }
        for (int probe = 0; probe < 3; ++probe) {
            const std::string& key = words[rng() % words.size()];
            ASSERT_EQ(newest.IndexOf(key), ReferenceIndexOf(model, key, true, false)) << "step " << step << " " << key;
            ASSERT_EQ(highest.IndexOf(key), ReferenceIndexOf(model, key, false, false))
                << "step " << step << " " << key;
            const std::string& name = names[rng() % names.size()];
            ASSERT_EQ(highest.IndexOfName(name), ReferenceIndexOf(model, name, false, true))
                << "step " << step << " " << name;
        }
    }
}

TEST(HashedLists, DeletingDistinctLinesKeepsTheRestFindable)
{
    THStringList2 list;
    std::vector<std::string> remaining;
    // Every key is distinct, so after each delete every remaining line must be found at its new
    // shifted index, and the deleted one must not be found at all.
    for (int i = 0; i < 600; ++i) {
        remaining.push_back("192.168." + std::to_string(i / 256) + "." + std::to_string(i % 256));
        list.Add(remaining.back());
    }
    std::mt19937 rng(7);
    ASSERT_EQ(list.IndexOf(remaining[0]), 0);
    while (!remaining.empty()) {
        const int at = static_cast<int>(rng() % remaining.size());
        list.Delete(at);
        const std::string gone = remaining[at];
        remaining.erase(remaining.begin() + at);
        ASSERT_EQ(list.IndexOf(gone), -1);
        for (int i = 0; i < static_cast<int>(remaining.size()); ++i)
            ASSERT_EQ(list.IndexOf(remaining[i]), i) << remaining[i] << " after deleting " << gone;
    }
}

TEST(HashedLists, LockedListUnderConcurrentAppends)
{
    TGHStringList list;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&list, t] {
            for (int i = 0; i < 500; ++i) {
                // TGHStringList meets what std::lock_guard needs of a lockable object, so each Add
                // runs under the list's lock.
                std::lock_guard guard(list);
                list.Add("t" + std::to_string(t) + "-" + std::to_string(i));
            }
        });
    for (std::thread& th : threads)
        th.join();
    list.Lock();
    // Four threads adding 500 lines each must leave 2000 lines.
    EXPECT_EQ(list.Count(), 2000);
    const int at = list.IndexOf("t3-499");
    ASSERT_GE(at, 0);
    EXPECT_EQ(list[at], "t3-499");
    list.UnLock();
}

TEST(HashedLists, PreparedListServesConcurrentReaders)
{
    THStringList list;
    for (int i = 0; i < 300; ++i)
        list.Add("10.0.0." + std::to_string(i) + "=" + std::to_string(i));
    list.Put(0, "10.0.0.0=zero"); // leaves the tables stale
    // PrepareLookups runs before any reader thread starts, so the threads only run look-ups and
    // make no edits.
    list.PrepareLookups();
    std::vector<std::thread> readers;
    std::vector<int> misses(4, 0);
    for (int t = 0; t < 4; ++t)
        readers.emplace_back([&list, &misses, t] {
            for (int i = 0; i < 300; ++i)
                if (list.IndexOfName("10.0.0." + std::to_string(i)) != i)
                    ++misses[t];
        });
    for (std::thread& r : readers)
        r.join();
    EXPECT_EQ(misses, std::vector<int>(4, 0));
}

TEST(VariantHash, KeysOfDifferentTypesDiffer)
{
    TVariantHash h;
    // A default-constructed table has 256 buckets.
    EXPECT_EQ(h.BucketCount(), 256u);
    h.Add(std::int32_t(5), std::string("int"));
    TVariant v = std::string("stale");
    // The number 5 as a different integer type is a different key, and a failed ValueOf resets the
    // out value to monostate.
    EXPECT_FALSE(h.ValueOf(std::uint16_t(5), v));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(v));
    h.Add(std::uint16_t(5), std::string("word"));
    ASSERT_TRUE(h.ValueOf(std::int32_t(5), v));
    EXPECT_EQ(std::get<std::string>(v), "int");
    ASSERT_TRUE(h.ValueOf(std::uint16_t(5), v));
    EXPECT_EQ(std::get<std::string>(v), "word");

    h.Add(std::string("key"), 1.5);
    h.Add(std::string("key"), 2.5); // newest first
    ASSERT_TRUE(h.ValueOf(std::string("key"), v));
    EXPECT_EQ(std::get<double>(v), 2.5);
    // A UTF-16 string with the same characters is a different key, and so is 5 as a 64-bit
    // integer.
    EXPECT_FALSE(h.ValueOf(std::u16string(u"key"), v));
    EXPECT_FALSE(h.ValueOf(std::int64_t(5), v));
}

TEST(VariantHash, HashOfIntegersAndIgnoreCase)
{
    TVariantHash h(7, true);
    EXPECT_EQ(h.BucketCount(), 7u);
    // ((b xor b>>1) * (b>>8) * 4 + (b and 0xFF)) for b = 0x1234.
    EXPECT_EQ(h.HashOf(std::int32_t(0x1234)), ((0x1234u ^ 0x91Au) * 0x12u * 4u) + 0x34u);
    // The value expected above works out as 0x1B2E * 0x12 * 4 + 0x34 = 501028. 0x51234 has the
    // same low 16 bits, and for 5 the factor b >> 8 is 0, which leaves 5.
    EXPECT_EQ(h.HashOf(std::int32_t(0x51234)), h.HashOf(std::int32_t(0x1234))); // low 16 bits only
    EXPECT_EQ(h.HashOf(std::int32_t(5)), 5u);
    // With ignore-case on, UTF-16 keys that differ only in case hash alike; the case-sensitive
    // table, built with 0 buckets, hashes them apart.
    EXPECT_EQ(h.HashOf(std::u16string(u"abc")), h.HashOf(std::u16string(u"ABC")));
    TVariantHash cs(0, false);
    EXPECT_NE(cs.HashOf(std::u16string(u"abc")), cs.HashOf(std::u16string(u"ABC")));
    EXPECT_LT(cs.HashOf(std::string("any text")), 0x80000000u);
}

TEST(VariantHash, ClearHandsEveryEntryToTheCallback)
{
    std::vector<std::int32_t> freed;
    {
        TVariantHash h;
        // OnFree receives the key and value of each entry that is let go; here it records the
        // integer keys.
        h.OnFree = [&freed](const TVariant& key, const TVariant&) { freed.push_back(std::get<std::int32_t>(key)); };
        for (std::int32_t i = 0; i < 10; ++i)
            h.Add(i, i * 2);
        h.Clear();
        EXPECT_EQ(freed.size(), 10u);
        TVariant v;
        EXPECT_FALSE(h.ValueOf(std::int32_t(3), v));
        // An entry added after Clear is handed to OnFree when the table is destroyed.
        h.Add(std::int32_t(42), 0);
    } // destruction clears too
    ASSERT_EQ(freed.size(), 11u);
    EXPECT_EQ(freed.back(), 42);
    // The order in which Clear hands out entries is not checked, so only the first ten are sorted;
    // 42, freed by the destructor, stays last.
    std::sort(freed.begin(), freed.end() - 1);
    for (std::int32_t i = 0; i < 10; ++i)
        EXPECT_EQ(freed[i], i);
}
