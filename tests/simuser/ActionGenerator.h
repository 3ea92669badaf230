#pragma once

#include "Action.h"

#include <random>

class DiaryModel;

// Picks what a person does next, at random from the seed but only what the program allows in the
// state the model is in: writing in pieces, pauses and kills mid-sentence, the entry commands on
// listed entries, searches for words the diary holds.
class ActionGenerator
{
public:
    explicit ActionGenerator(unsigned seed);

    Action next(const DiaryModel &model);

private:
    int uniform(int low, int high);
    bool chance(double probability);
    template <typename T> const T &pick(const std::vector<T> &from);
    QString newTitle();
    QString anEntryTitle(const DiaryModel &model);
    QString aWordOf(const DiaryModel &model, bool body);

    std::mt19937 m_random;
    int m_titles = 0;
};
