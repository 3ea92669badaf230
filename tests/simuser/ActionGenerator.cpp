/*
 * Picks the next Action from the model's state. next weighs only the kinds the current screen
 * allows and draws one through a discrete distribution on an mt19937 seeded by the constructor. It
 * then fills the action's fields from fixed word lists or from the model's entries. Every draw
 * comes from m_random in call order, so one seed and the same model states replay the same
 * actions. newTitle counts across calls, so no two TypeTitle texts are the same.
 */
#include "ActionGenerator.h"

#include "DiaryModel.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Phrases as an input method commits them; none holds a weather word, so that a word of them is
// found in the text of an entry and not in its weather.
const std::vector<QString> phrases { u"今天"_s, u"早上起来"_s, u"去了西湖"_s, u"看见一只猫"_s,
    u"吃了面条"_s, u"和朋友聊天"_s, u"读完一本书"_s, u"心情不错"_s, u"，"_s, u"。"_s, u"春江潮水"_s,
    u"连海平"_s, u"明月几时有"_s, u"把酒问青天"_s, u"工作很忙"_s, u"散步"_s };
// Sixteen words. newTitle uses each one alone once, then cycles through them with the title's
// number appended.
const std::vector<QString> titleWords { u"甲"_s, u"乙"_s, u"丙"_s, u"丁"_s, u"戊"_s, u"己"_s,
    u"庚"_s, u"辛"_s, u"壬"_s, u"癸"_s, u"子"_s, u"丑"_s, u"寅"_s, u"卯"_s, u"辰"_s, u"巳"_s };
// Other years on today's day, days that are nothing special, a leap day, and the entry's own.
const std::vector<QString> pastDates { u"2001年01月01日"_s, u"2019年12月12日"_s,
    u"2020年12月12日"_s, u"2010年06月15日"_s, u"2024年02月29日"_s, u"2025年12月12日"_s, QString() };
const std::vector<QString> backupNames { u"一"_s, u"二"_s };
// Read from DiaryModel::categories when statics are set up, then copied into a vector because pick
// takes a std::vector.
const QStringList listedCategories = DiaryModel::categories();
const std::vector<QString> categories(listedCategories.cbegin(), listedCategories.cend());
const std::vector<QString> passwords { u"574"_s, u"心里话"_s, u"abc123"_s, u"秘密"_s };

// Below this many entries there is room: Write weighs 25 and InsertPast may be chosen. From 20 on,
// Write drops to 2 and Delete rises from 3 to 20, which steers the list back down.
constexpr int listedAtMost = 20;

} // namespace

ActionGenerator::ActionGenerator(unsigned seed)
    : m_random(seed)
{ }

int ActionGenerator::uniform(int low, int high)
{
    // Both ends are inclusive, so uniform(1, 2) gives 1 or 2.
    return std::uniform_int_distribution<int>(low, high)(m_random);
}

bool ActionGenerator::chance(double probability)
{
    return std::bernoulli_distribution(probability)(m_random);
}

template <typename T> const T &ActionGenerator::pick(const std::vector<T> &from)
{
    // from must not be empty. The callers here pass fixed non-empty lists, or entries only after
    // checking entries.empty().
    return from[std::size_t(uniform(0, int(from.size()) - 1))];
}

QString ActionGenerator::newTitle()
{
    const int number = m_titles++;
    const QString word = titleWords[std::size_t(number) % titleWords.size()];
    // Number 3 gives 丁. Number 17 wraps to index 1 and gives 乙17, so titles stay distinct once the
    // sixteen words run out.
    return number < int(titleWords.size()) ? word : word + QString::number(number);
}

QString ActionGenerator::anEntryTitle(const DiaryModel &model)
{
    const auto &entries = model.entries();
    // Gives an empty title when there are no entries. next gives Modify and Delete zero weight in
    // that state anyway.
    return entries.empty() ? QString() : pick(entries).title;
}

QString ActionGenerator::aWordOf(const DiaryModel &model, bool body)
{
    const auto &entries = model.entries();
    // When the diary is empty, and one time in ten otherwise, returns the fixed word 没有的词 for the
    // body or 无此 for the title instead of a piece of an entry.
    if (entries.empty() || chance(0.1))
        return body ? u"没有的词"_s : u"无此"_s;
    const EntryModel &entry = pick(entries);
    const QString text = body ? entry.body : entry.title;
    // Takes two characters from a body and one from a title, cut to the text's length. For a
    // three-character body the length is 2 and the start is 0 or 1.
    const int length = std::min<int>(body ? 2 : 1, int(text.size()));
    if (length == 0)
        return entry.date.mid(4, 4);
    return text.mid(uniform(0, int(text.size()) - length), length);
}

Action ActionGenerator::next(const DiaryModel &model)
{
    using Kind = Action::Kind;
    const bool room = int(model.entries().size()) < listedAtMost;
    const bool any = !model.entries().empty();
    std::vector<std::pair<Kind, double>> weights;
    switch (model.screen()) {
    case Screen::Ended:
        weights = { { Kind::LogIn, 1 } };
        break;
    case Screen::Cover:
        weights = { { Kind::LogIn, 10 }, { Kind::Kill, 1 }, { Kind::Terminate, 1 } };
        break;
    case Screen::Reader:
        // A weight of zero means the kind is never drawn. With no entries, Modify, InsertPast,
        // Delete, Search and FullText all get zero, matching what DiaryModel::applicable rejects.
        weights = { { Kind::Write, room ? 25 : 2 }, { Kind::Modify, any ? 10 : 0 },
            { Kind::InsertPast, any && room ? 8 : 0 }, { Kind::Delete, any ? (room ? 3 : 20) : 0 },
            { Kind::Search, any ? 4 : 0 }, { Kind::FullText, any ? 4 : 0 }, { Kind::OnThisDay, 2 },
            { Kind::ChangePassword, 1 }, { Kind::Compact, 1 }, { Kind::Backup, 1 },
            { Kind::Restore, 1 }, { Kind::Idle, 2 }, { Kind::Kill, 3 }, { Kind::Terminate, 1 } };
        break;
    case Screen::Writer:
        weights = { { Kind::Type, 40 },
            { Kind::TypeTitle, model.writer()->title.isEmpty() ? 8 : 1 }, { Kind::Pause, 10 },
            { Kind::Frequent, 2 }, { Kind::Category, 2 }, { Kind::Save, 12 }, { Kind::Leave, 7 },
            { Kind::StoreDraft, 2 },
            { Kind::LoadDraft, model.writer()->mode == WriterMode::New ? 1 : 0 }, { Kind::Kill, 5 },
            { Kind::Write, 2 }, { Kind::Idle, 1 }, { Kind::Terminate, 2 } };
        break;
    }
    std::vector<double> odds;
    for (const auto &weight : weights)
        odds.push_back(weight.second);
    // The distribution returns an index with the chance weight/sum. On the cover that is LogIn
    // 10/12, Kill 1/12 and Terminate 1/12.
    const Kind kind
        = weights[std::discrete_distribution<std::size_t>(odds.begin(), odds.end())(m_random)]
              .first;

    Action action;
    action.kind = kind;
    // Drawn for every kind, true 60% of the time. describe shows it only for Write, Modify,
    // InsertPast and LogIn.
    action.yes = chance(0.6);
    switch (kind) {
    case Kind::TypeTitle:
        action.text = newTitle();
        break;
    case Kind::Type:
        action.text = pick(phrases);
        action.seconds = uniform(1, 2);
        break;
    case Kind::Category:
        action.text = pick(categories);
        break;
    case Kind::Save:
        action.way = chance(0.7) ? Action::Way::Button : Action::Way::Menu;
        break;
    case Kind::Leave:
        action.way = pick(std::vector { Action::Way::Esc, Action::Way::Read, Action::Way::Cover,
            Action::Way::Exit, Action::Way::Designer });
        break;
    case Kind::Modify:
    case Kind::Delete:
        action.target = anEntryTitle(model);
        break;
    case Kind::InsertPast:
        action.target = anEntryTitle(model);
        action.text = pick(pastDates);
        break;
    case Kind::LogIn:
        action.remember = chance(0.5);
        break;
    case Kind::ChangePassword:
        action.text = pick(passwords);
        break;
    case Kind::Backup:
    case Kind::Restore:
        action.text = pick(backupNames);
        break;
    case Kind::Search:
        action.text = aWordOf(model, false);
        break;
    case Kind::FullText:
        action.text = aWordOf(model, true);
        break;
    // The other kinds keep an empty text and target, way Button and zero seconds.
    default:
        break;
    }
    return action;
}
