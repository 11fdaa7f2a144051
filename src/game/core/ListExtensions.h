#pragma once
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace game {

struct ListExtensions {
    // A uniformly chosen element; the empty value (null, "") for an empty list.
    template <class T>
    static T RandomItem(const std::vector<T>& list) {
        if (list.empty()) return T{};
        return list[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
    }

    // The last element. Callers ask it of non-empty lists only; an empty one gives the empty value
    // with an error line instead of reading past the end.
    template <class T>
    static T LastItem(const std::vector<T>& list) {
        if (list.empty()) {
            engine::Log::Error("LastItem of an empty list");
            return T{};
        }
        return list.back();
    }

    // A new list in random order (each element gets a random key; the list is sorted by the keys).
    template <class T>
    static std::vector<T> Shuffle(const std::vector<T>& list) {
        std::vector<std::pair<std::uint64_t, std::size_t>> keys;
        keys.reserve(list.size());
        engine::RandomSource& random = engine::Random::Source();
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::uint64_t key =
                (static_cast<std::uint64_t>(random.NextBits()) << 32) | random.NextBits();
            keys.emplace_back(key, i);
        }
        std::stable_sort(keys.begin(), keys.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<T> out;
        out.reserve(list.size());
        for (const auto& [key, index] : keys) out.push_back(list[index]);
        return out;
    }

    // Fisher-Yates in place; returns the former index of each element in its new place.
    template <class T>
    static std::vector<int> ShuffleInt(std::vector<T>& list) {
        std::vector<int> permutation(list.size());
        for (std::size_t i = 0; i < permutation.size(); ++i) permutation[i] = static_cast<int>(i);
        for (int i = static_cast<int>(list.size()) - 1; i >= 1; --i) {
            const int j = engine::Random::Range(0, i + 1);
            std::swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(j)]);
            std::swap(permutation[static_cast<std::size_t>(i)], permutation[static_cast<std::size_t>(j)]);
        }
        return permutation;
    }

    // Element i becomes the former element shuffleList[i]. A permutation that does not fit the list
    // leaves it as it is, with an error line.
    template <class T>
    static void ShuffleWithGivenArray(std::vector<T>& list, const std::vector<int>& shuffleList) {
        if (shuffleList.size() != list.size()) {
            engine::Log::Error("ShuffleWithGivenArray: the order does not fit the list");
            return;
        }
        for (int index : shuffleList)
            if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
                engine::Log::Error("ShuffleWithGivenArray: the order does not fit the list");
                return;
            }
        std::vector<T> former = list;
        for (std::size_t i = 0; i < list.size(); ++i)
            list[i] = former[static_cast<std::size_t>(shuffleList[i])];
    }
};

}  // namespace game
