// The NFO's long sections, composed from phrase tables: a chronicle year by year with a note on
// every release, reports from the parties, and each member's own greetings. The choices come from
// a hash of the year, party or member, so the text is the same on every run.
#include <array>
#include <string>

#include "tools/assetgen/noise.h"
#include "tools/assetgen/nfo_layout.h"
#include "tools/assetgen/nfo_text.h"

namespace assetgen::nfo {
namespace {

// Turns numbers into sentences: a year, party, member or catalogue index is hashed, and the
// remainders of that hash and of its shifted copies choose entries from the phrase tables here and
// the name lists. The shifts let one hash serve several choices without them all moving together,
// and where whole titles are needed the code hashes again. The four functions outside the unnamed
// namespace each append one section to the document, using Gap and Box for the layout. They share
// no mutable state, so the order in which they are called changes only the order of the text.
template <std::size_t N>
std::string Pick(const std::array<const char*, N>& table, std::uint32_t h) {
  // The remainder keeps the index inside the table: h = 21 with eight entries gives entry 5.
  // Adding or removing an entry changes the divisor and so reshuffles the choices made from that
  // table.
  return table[h % N];
}

// The list must not be empty, since the remainder would then divide by zero. The result is a
// std::string so that callers can join it with +.
std::string Name(const std::vector<std::string_view>& list, std::uint32_t h) { return std::string(list[h % list.size()]); }

// Completes "1989 was ...", so an entry starts in lower case and has no full stop; ChronicleYear
// adds it.
constexpr std::array<const char*, 8> kMoods = {
    "a year of long nights and short tempers", "the year the new machines arrived",
    "a quiet year with one big party at its end", "the year we almost split up and then did not",
    "a year of letters, tapes and far too much travelling", "the year the disk magazine ate all our time",
    "a year in which nothing worked until the very last night", "a year of small things done well"};
// Used by the chronicle and the catalogue, both of which put it on a line that is not wrapped. A
// type longer than "disk magazine" means checking both widths.
constexpr std::array<const char*, 6> kTypes = {"intro", "demo", "music disk", "slideshow", "disk magazine", "4k intro"};
// Follows the title of a release as its predicate, without a full stop.
constexpr std::array<const char*, 10> kMade = {
    "was finished on the train to the party, on a borrowed laptop with a dying battery",
    "started as a joke between two of us and ended as the thing we were proudest of that year",
    "took four months, three rewrites and one broken keyboard",
    "was built around a single effect that nobody else had managed at the time",
    "was mostly drawn on graph paper during very boring school lessons",
    "had a loader that crashed on every second machine, which we fixed a week too late",
    "was made in one weekend in a cold cellar with two computers and a kettle",
    "used every byte of memory we had and a few that we did not",
    "was our first attempt at music that did not sound like a fire alarm",
    "was released twice because the first version forgot to play its music"};
// Follows "At the party", so each entry is a clause that can stand after those words.
constexpr std::array<const char*, 8> kReception = {
    "the crowd cheered at the wrong moment, but they cheered",
    "the big screen flickered so badly that nobody saw the best part",
    "one reviewer called it charming, which we took as an insult for years",
    "people still mention it in letters, which surprises us every time",
    "it was voted down by the jury and up by everyone else",
    "we watched it from the back of the hall, too nervous to sit near the front",
    "the music was louder than the speakers could bear",
    "it won us a crate of floppy disks and our first fan letter"};
// Follows a member's handle, so each entry starts with a verb in the past tense.
constexpr std::array<const char*, 10> kNews = {
    "bought a machine with a hard disk and would not stop talking about it",
    "moved to another town, which made the phone bills much worse",
    "started university and discovered that lectures are a good place to write code on paper",
    "got married, and the whole group came to the wedding in matching shirts",
    "learned to track music and never looked back",
    "spent the whole summer drawing one single picture",
    "lost a finished intro to a disk that would not read any more",
    "organised the coffee for an entire party, which deserves a medal",
    "became a father and vanished for half a year, for the best reason there is",
    "found a job where they actually pay you to write programs"};

// Right for 1 to 20, which covers the places 1 to 6 that ChronicleYear asks for.
std::string Ordinal(int n) {
  const char* suffix = n == 1 ? "st" : n == 2 ? "nd" : n == 3 ? "rd" : "th";
  return std::to_string(n) + suffix;
}

// Both lists have 16 words, so taking the same remainder twice would tie each first word to a
// single second word. Dividing by 17 first breaks that tie and opens up all 256 pairs. For h = 100
// the indexes are 100 % 16 = 4 and 5 % 16 = 5, which gives "Last Garden". Nothing stops a title
// from coming up twice.
std::string ReleaseTitle(std::uint32_t h) { return Name(TitleWordsA(), h) + " " + Name(TitleWordsB(), h / 17); }

void ChronicleYear(Lines& doc, int year) {
  // The year alone decides the whole box, so a year can be added or dropped without changing the
  // text of the others.
  const std::uint32_t h = Hash(static_cast<std::uint32_t>(year) * 7919u);
  Lines body = {""};
  // The mood uses up the lowest three bits, as the table has eight entries, and the party starts
  // from the bits above them.
  AddParagraph(body, std::to_string(year) + " was " + Pick(kMoods, h) + ". We met at " + Name(PartyNames(), h >> 3) +
                         " and came home with stories, colds and new friends. " + std::string(Members()[h % Members().size()].handle) + " " + Pick(kNews, h >> 5) + ".");
  // Each title gets a fresh hash of h plus 1, 2 or 3. The group names use shifts of h itself, so
  // the same group can be named more than once.
  AddParagraph(body, "Productions by others that we loved that year: " + ReleaseTitle(Hash(h + 1)) + " by " +
                         Name(GroupNames(), h >> 7) + ", " + ReleaseTitle(Hash(h + 2)) + " by " + Name(GroupNames(), h >> 13) +
                         ", and " + ReleaseTitle(Hash(h + 3)) + " by " + Name(GroupNames(), h >> 19) + ".");
  // Gives two, three or four releases: a remainder of 0 means two, and 2 means four.
  const int count = 2 + static_cast<int>(h % 3);
  for (int r = 0; r < count; ++r) {
    // The steps of 131 give the offsets 0, 131, 262 and 393, which stay clear of the 1 to 3
    // already used for the titles by other groups.
    const std::uint32_t rh = Hash(h + static_cast<std::uint32_t>(r) * 131u);
    const std::string title = ReleaseTitle(rh);
    const int place = 1 + static_cast<int>((rh >> 8) % 6);
    // Not wrapped, so it has to fit 66 columns by itself. The tightest case is a disk magazine at
    // the Autumn Assembly of Misfits: that type needs an even rh, an even rh picks a first title
    // word of at most six letters, and the line is then at most 66 long. Longer words, types or
    // party names can make Box throw.
    body.push_back(std::string(1, kBullet) + " " + title + ", " + Pick(kTypes, rh) + ", " + Ordinal(place) + " at " +
                   Name(PartyNames(), rh >> 4));
    // The indent of 2 puts the text under the title, past the bullet and its space.
    AddParagraph(body, title + " " + Pick(kMade, rh >> 11) + ". At the party " + Pick(kReception, rh >> 15) + ".", 2);
  }
  Gap(doc);
  Box(doc, "CHRONICLE " + std::to_string(year), body);
}

// Whole sentences with their own full stop, as each stands alone under a catalogue entry. One of
// them names Lanthorn, so renaming that member means changing it here too.
constexpr std::array<const char*, 10> kNotes = {
    "The first production with a real texture mapper. It ran at four frames per second and we loved it.",
    "Ninety seconds long, and every one of them was rewritten at least three times.",
    "Contains a hidden message in the scroller that nobody ever found. It is still there.",
    "The music was recorded on a cassette and sampled back in, hiss and all.",
    "Our only production with a plot. We do not talk about the plot.",
    "Made for a friend's wedding and shown on a television in the village hall.",
    "The picture in the middle took Lanthorn a whole winter and a new mouse.",
    "The fastest loader we ever wrote and the slowest intro we ever made.",
    "Released on a single disk with a hand-drawn label, in a run of exactly forty copies.",
    "It was meant to be a joke, but people took it seriously, so we pretended it was not a joke."};
// Whole sentences; PartyReport goes straight on with "We sat next to" and puts only a space
// between.
constexpr std::array<const char*, 8> kFood = {
    "The food was cold pizza for breakfast, lunch and dinner, and nobody complained.",
    "A grandmother from the village sold soup at the door, and it was the best soup in the world.",
    "We lived on biscuits and a bag of apples that somebody's mother had packed for us.",
    "The kiosk ran out of everything except mustard on the second day.",
    "We cooked noodles on a camping stove behind the hall until the caretaker found us.",
    "There was free tea all weekend, paid for by a sponsor nobody had ever heard of.",
    "Our musician traded a song for a week's worth of sandwiches, and it was a good trade.",
    "We ate at the station cafe at three in the morning with half of the other groups."};

// Opens a party report, so an entry should make sense with nothing before it.
constexpr std::array<const char*, 8> kArrival = {
    "We arrived late, as always, after a bus ride that took twice as long as the timetable promised.",
    "We came in two cars, one of which had no heating, in the middle of the coldest week of the year.",
    "The train was full of people carrying monitors, and we knew at once that we were going the right way.",
    "We got there a day early and helped to carry the tables, which earned us the best place in the hall.",
    "Half of us came by ferry and spent the crossing arguing about the colours of our logo.",
    "We hitch-hiked the last twenty kilometres with a farmer who wanted to know what a demo is.",
    "The hall was an old school gym that still smelled of floor polish and lost sports shoes.",
    "We found the place only because of the noise coming out of its windows at midnight."};
// Shares a paragraph with the arrival and comes second, which is why an entry may start with
// "Inside".
constexpr std::array<const char*, 8> kHall = {
    "Inside, hundreds of machines hummed on long tables, and the air was thick with dust and pizza.",
    "The power failed twice on the first evening, and both times the whole hall cheered in the dark.",
    "Someone had built a tower of monitors near the stage, and it glowed all night like a lighthouse.",
    "The tables were too short for everyone, so we sat on the floor with the machine on a chair.",
    "There was one coffee machine for four hundred people, and it was the most important machine there.",
    "The big screen was a bedsheet and the projector was older than most of the visitors.",
    "Every corner had a different song playing, and together they made a strange kind of symphony.",
    "We slept under the tables in shifts, so that someone was always awake to guard the disks."};
// Comes directly before the name of the winning group, so an entry should not name a winner
// itself.
constexpr std::array<const char*, 8> kCompo = {
    "Our entry was handed in four minutes before the deadline, with the ink still wet on the disk label.",
    "The competition started three hours late, which gave us time to fix the last bug.",
    "We watched the other entries and knew after the second one that we would not win.",
    "The organisers lost our disk, found it again, and then played the wrong version.",
    "Our music was played so loud that the speakers gave up halfway through the second song.",
    "Someone in the front row fell asleep during our part, and we have never forgiven him.",
    "The audience clapped along to the music, which had never happened to us before.",
    "The results were read out at five in the morning to a hall of very tired people."};
// Starts the last paragraph of a report, after the competition and the food.
constexpr std::array<const char*, 8> kNight = {
    "Later that night we sat outside in the cold and talked about the next production until sunrise.",
    "We swapped disks with a group from the north who spoke no language we knew, and it did not matter.",
    "A game of football in the car park ended with a broken window and an apology to the caretaker.",
    "We wrote a small intro for a friend's birthday in the middle of the night and released it at dawn.",
    "Somebody played the piano in the cafeteria and everyone sang along, badly and happily.",
    "We traded our last sandwiches for a power cable and considered it a fair deal.",
    "The musicians of three groups jammed on a single keyboard until the batteries died.",
    "We fell asleep on our bags and woke up with somebody else's logo drawn on our hands."};
// Ends the report, so each entry deals with the way home or what came after it.
constexpr std::array<const char*, 6> kLeaving = {
    "On the way home nobody said a word, and everybody was already planning the next year.",
    "We left with more disks than we came with, and less sleep than anyone should have.",
    "The journey home was long and grey, and it was one of the best weekends of our lives.",
    "We promised each other to start earlier next time, which we never did.",
    "We came home on a Monday morning and went straight to school, or to work, or to bed.",
    "By the time we got home the first letters about the party were already in the mail."};

// The index must be below PartyNames().size(): it seeds the hash and is also used unchecked to
// fetch the title. Moving a party within the list therefore gives it a different report.
void PartyReport(Lines& doc, std::size_t index) {
  const std::uint32_t h = Hash(static_cast<std::uint32_t>(index) * 104729u + 7u);
  Lines body = {""};
  // Arrival, hall and competition each have eight entries and read bits 0 to 2, 4 to 6 and 8 to 10
  // of h, so these three choices share no bits.
  AddParagraph(body, Pick(kArrival, h) + std::string(" ") + Pick(kHall, h >> 4));
  AddParagraph(body, Pick(kCompo, h >> 8) + std::string(" ") + Name(GroupNames(), h >> 12) + " won, and deserved it.");
  // Even the shift by 22 leaves ten bits, or 1024 values, enough to reach each of the 71 groups.
  AddParagraph(body, Pick(kFood, h >> 14) + " We sat next to " + Name(GroupNames(), h >> 18) + " and " +
                         Name(GroupNames(), h >> 22) + ", who shared their table, their cables and their jokes.");
  AddParagraph(body, Pick(kNight, h >> 16) + std::string(" ") + Pick(kLeaving, h >> 20));
  Gap(doc);
  Box(doc, "PARTY REPORT: " + std::string(PartyNames()[index]), body);
}

// Follows a group's name on a line that is not wrapped. The longest wish has 36 characters; with
// the four in front, a name of 16 and a space that makes 57 of the 66 columns.
constexpr std::array<const char*, 12> kWishes = {
    "for the best parties in the north", "for the loaders that never crashed", "for the music we stole ideas from",
    "for the letters full of drawings", "for teaching us about colours", "for the sofa we slept on",
    "for the legendary tape of 1993", "for beating us fair and square", "for lending us a monitor",
    "for keeping the disk magazines alive", "for the best logo we ever saw", "for the long phone calls"};

void CatalogueEntry(Lines& body, std::uint32_t h, int year) {
  const std::string head = std::string(1, kBullet) + " " + ReleaseTitle(h) + " ";
  const std::string type = " " + Pick(kTypes, h >> 3) + " ";
  // Dots fill the space up to column 34, so the types line up. The count is unsigned, so the head
  // must not be longer than 34; the longest possible title gives a head of 18.
  std::string line = head + std::string(34 - head.size(), kDot) + type;
  // Fills up to column 60 and adds a space and the year, so each line ends at 65. "Last Garden"
  // with type "demo" has a head of 14, then 20 dots, 6 for the type, 20 more dots and 5 for the
  // year.
  line += std::string(kTextWidth - 6 - line.size(), kDot) + " " + std::to_string(year);
  body.push_back(line);
  // The note is wrapped to 62 columns and set in by 4, and AddParagraph adds the empty line that
  // separates the entries.
  AddParagraph(body, Pick(kNotes, h >> 7), 4);
}

void MemberGreetings(Lines& body, const Member& member, std::uint32_t seed) {
  body.push_back(std::string(member.handle) + " sends his greetings to");
  for (int g = 0; g < 6; ++g) {
    // Each of the six lines has its own hash, but nothing compares them, so a member may greet the
    // same group twice.
    const std::uint32_t h = Hash(seed + static_cast<std::uint32_t>(g) * 53u);
    body.push_back("  " + std::string(1, kDot) + " " + Name(GroupNames(), h) + " " + Pick(kWishes, h >> 9));
  }
  body.push_back("");
}

}  // namespace

void Chronicle(Lines& doc) {
  Gap(doc, 2);
  doc.push_back(Centred(std::string(3, kDot) + "  ELEVEN YEARS IN A FEW PAGES  " + std::string(3, kDot), kBoxWidth));
  // Both ends count, so this makes twelve boxes.
  for (int year = 1989; year <= 2000; ++year) ChronicleYear(doc, year);
}

void PartyReports(Lines& doc) {
  Gap(doc, 2);
  doc.push_back(Centred(std::string(3, kDot) + "  FROM THE PARTY HALLS  " + std::string(3, kDot), kBoxWidth));
  // Passes the index and not the name, because PartyReport needs it as a seed as well.
  for (std::size_t p = 0; p < PartyNames().size(); ++p) PartyReport(doc, p);
}

void Catalogue(Lines& doc) {
  Lines body = {"", "Everything we ever released, as far as our archive remembers.", ""};
  for (int n = 0; n < 44; ++n) {
    // The product exceeds 32 bits from n = 2 on. The arithmetic is unsigned, so it wraps in a
    // defined way and gives the same hash everywhere.
    const std::uint32_t h = Hash(static_cast<std::uint32_t>(n) * 2654435761u + 99u);
    // Spreads the entries in order over twelve years, three or four to each: n = 3 gives 36 / 44 =
    // 0 and 1989, n = 4 gives 1 and 1990, n = 43 gives 11 and 2000. The multiplication has to come
    // first, as 12 / 44 alone is zero.
    CatalogueEntry(body, h, 1989 + n * 12 / 44);
  }
  Gap(doc, 2);
  Box(doc, "THE ARCHIVE", body);
}

void PersonalGreetings(Lines& doc) {
  Lines body = {""};
  // The seed comes from the position in the list, so reordering the members changes their
  // greetings. Nine members at eight lines each, with the first empty line, make a body of 73
  // lines.
  for (std::size_t m = 0; m < Members().size(); ++m) MemberGreetings(body, Members()[m], Hash(static_cast<std::uint32_t>(m) + 31u));
  Gap(doc, 2);
  Box(doc, "PERSONAL GREETINGS", body);
}

}  // namespace assetgen::nfo
