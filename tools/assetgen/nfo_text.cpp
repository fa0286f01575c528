// The NFO's prose and name lists. Everything here was written for this release.
#include "tools/assetgen/nfo_text.h"

namespace assetgen::nfo {

// Holds the fixed wording that the other sources draw on: prose sections, members, and the lists
// of groups, parties and title words. Each function keeps its table in a local static and returns
// a constant reference to it, so the tables are built on first use and callers share one copy. The
// prose is wrapped and boxed as it stands, while the name lists are mostly reached through the
// remainder of a hash, which makes their length and order part of the result. Changes here may
// alter the number of lines; MakeNfoText evens that out with fog as long as there is room.
const std::vector<Section>& ProseSections() {
  // Neighbouring string literals join into one paragraph, and only a comma starts the next, so
  // each piece but the last ends in a space to keep two words apart. A missing comma would
  // silently merge two paragraphs. The text is kept to plain ASCII because Wrap counts bytes and
  // the output is in code page 437: a character stored as two bytes would count twice and show up
  // as two wrong signs. The window size of 596 by 692 also stands in ReleaseInfo, so the two must
  // change together.
  static const std::vector<Section> sections = {
      {"THE FAREWELL",
       {"This is the last thing NORVISK will ever release. We have said that before, at two in the morning, "
        "after a lost competition and a crashed compo machine, but this time we mean it. The group is "
        "eleven years old, which is ancient in our little world, and most of us have not opened an "
        "assembler in months. Jobs, children, mortgages and bad backs have won, as they always do.",
        "We did not want to simply fade away. Too many groups we loved just stopped answering their mail, "
        "and one day you noticed that their name had not appeared in a results file for two years. So we "
        "decided to build one more demo, a small one, and to put everything we still wanted to say into it "
        "and into this text file. Then we close the gates of the graveyard behind us.",
        "Zazodi is named after the little village where four of us grew up. There was a churchyard on the "
        "hill behind the school, with crooked stones, a rusty gate and a mausoleum that everybody claimed "
        "was haunted. We spent whole summers there, drawing the stones on graph paper for our first "
        "sprites. It seemed right to go back there one last time, in polygons this time.",
        "If you are reading this in the viewer of the demo, use the arrow buttons on the frame or the "
        "cursor keys to scroll. If you are reading it in a text editor: please switch to a font with the "
        "proper block characters, or the logo above will look like a pile of broken glass.",
        "Thank you for watching. Thank you for eleven years of parties, letters, phone bills and "
        "friendship. It was the best hobby in the world and we would do it all again."}},
      {"WHAT IS IN THE DEMO",
       {"A fogged graveyard at night, rendered with our own little 3D engine on top of the graphics "
        "interface of the day. The camera drifts around the old stones while bare trees and thistles "
        "stand between the rows. Two lights keep the place from drowning in darkness completely.",
        "Three pieces of music by our three musicians, one from each era of the group: a long mournful "
        "track for the opening, a slow waltz, and a tiny chip tune that sounds like the year 1991. The "
        "button with the note on it skips to the next song, and one more press switches the music off.",
        "A scroller with our last words, this text file in a waving viewer, and the credits. When the "
        "credits have rolled the demo closes by itself. There is no hidden part. We checked twice.",
        "The painted frame around the picture was drawn by hand over many evenings and then scanned, "
        "cleaned and reduced to a palette that survives every display mode we could find. The window "
        "takes the shape of the frame, so the demo floats on your desktop like a gravestone."}},
      {"HOW IT WAS MADE",
       {"The engine is a set of components for the graphics and sound interfaces of the time, written "
        "over two winters. It enumerates the display drivers, picks a 3D device, loads scenes, textures "
        "and sprites, and takes care of starting and stopping everything in the right order. Most of "
        "the work went into making it survive on the strange hardware our friends own.",
        "The graveyard was modelled stone by stone. Every headstone leans a little, because real ones "
        "do, and because perfectly straight rows looked like a car park. The textures are painted and "
        "then tiled, the trees are flat sprites that cross each other, an old trick that still works "
        "when the fog is thick enough.",
        "The font was designed for this demo and drawn glyph by glyph, with a shine that we spent far "
        "too long on. The music was tracked in the editors we have always used, with samples we "
        "recorded ourselves: a church bell from the village, a cello borrowed from a neighbour, and a "
        "broken music box that plays one note slightly out of tune.",
        "Everything fits into one program file. The demo unpacks its pieces into a private folder when "
        "it starts and removes them again once the scene is loaded, apart from the songs, which it needs "
        "for as long as it runs. It does not write anything anywhere else."}},
      {"TECHNICAL NOTES",
       {"You need a 3D capable display adapter and the graphics interface in version seven or newer. The "
        "demo runs in a window of 596 by 692 pixels and looks best in a display mode with more than 256 "
        "colours; in palette modes it refuses to start rather than look ugly.",
        "Escape quits at any time. Control and D shows a line of debugging information, Control and F "
        "switches the frame limiter off if you want to see how fast your machine really is. The window "
        "can be dragged by any part of the frame that is not a button.",
        "If the demo does not start, your drivers are probably older than the demo. We cannot help you "
        "any more, sorry: there is nobody left to answer the mail."}},
      {"QUESTIONS WE WERE ASKED TOO OFTEN",
       {"Why stop now? Because we would rather stop while we still like each other, and while the last "
        "thing we made is something we are proud of.",
        "Will there be a final party? There will be a dinner. It will be in the village, it will be "
        "quiet, and there will not be a single computer on the table. Probably.",
        "Can we have the source code? The engine has been given to two younger groups who asked nicely. "
        "It is not pretty, but it works, and they are welcome to make it better.",
        "Who is Mister Ninepins? We honestly do not know. His pictures arrived by mail for six years, "
        "always on time for the deadline, always without a return address. Thank you, whoever you are.",
        "Why a graveyard? Because the churchyard of Zazodi is where the group started, on sunny "
        "afternoons with graph paper. It is not a sad place. It is a place where people are remembered.",
        "Why is the frame so big? Because we spent eleven years making small things fit into small "
        "places, and for once we wanted something to be generous.",
        "What will you do now? Sleep, mostly. Then we will find out what normal people do in the evenings."}},
      {"SMALL MEMORIES",
       {"Grimwald remembers: the first time a rotating cube ran smoothly on our old machine. It was three "
        "in the morning, and I woke up my parents to show them. They were not impressed. I still am.",
        "Lanthorn remembers: drawing the churchyard gate for our first logo, sitting on the wall with a "
        "sketchbook while the rain came down, and getting a cold that lasted all of November.",
        "Morrow remembers: the evening the whole hall went quiet for our music disk. Four hundred people "
        "and not a single keyboard clicking. I have never heard a silence like that again.",
        "Nightjar remembers: posting my first tape to the group and waiting six weeks for an answer. When "
        "it came, it was one line long: you are in, bring headphones.",
        "Pip remembers: being thirteen at my first party, sleeping under a table and being woken by the "
        "results. We came fourth out of five and I was the happiest person alive.",
        "Copperhead remembers: a loader that worked on every machine in the hall except the one on stage. "
        "I fixed it with a pencil, a paper clip and a great deal of swearing.",
        "Old Man Fenwick remembers: two hundred letters a year, each with a disk and a drawing inside. The "
        "postman thought I was running a business. In a way, I was.",
        "Little Ada remembers: the first texture mapper, which turned every picture into soup, and the "
        "night it finally did not.",
        "Mister Ninepins remembers: we suspect he remembers everything, but he has not written back yet."}},
      {"LAST WORDS",
       {"Somebody once wrote that a demo group is a band that plays for an audience of other bands. That "
        "is true, and it is the reason why it was so much fun. Every production was a letter to our "
        "friends, written in the only language we all spoke fluently.",
        "To everyone who ever sat next to us at a party, lent us a cable, fixed a crashing loader at "
        "four in the morning, voted for us or voted against us and told us why: thank you. You are the "
        "reason this hobby was worth eleven years of our lives.",
        "The stones will keep our names. The fog will keep our secrets. Good night, and farewell."}},
  };
  // Safe to walk directly in a range-based for loop, as Prose does, since the table lives until
  // the program ends. Box limits the titles to 63 characters, and the longest here has 33.
  return sections;
}

// Read in full by MemberRoll and PersonalGreetings, by its first five entries in Churchyard, and
// by a hashed index in ChronicleYear, so it must not be empty.
const std::vector<Member>& Members() {
  // An entry gives the handle, the role, the years and then the description. The order matters:
  // the first five get the tombstones, and the position seeds the personal greetings. Handle, role
  // and years share one unwrapped row of 66 columns in MemberRoll. The handle has 22 columns after
  // its bullet, and with years of 11 characters the role may have at most 29, which Old Man
  // Fenwick's already uses. The description is wrapped and can be of any length.
  static const std::vector<Member> members = {
      {"Grimwald", "code, 3d, organising", "1989 - 2000",
       "Founded the group with a borrowed computer and a photocopied manual. Wrote the engine of this "
       "demo and most of the ones before it. Claims he will never write another line of assembler and "
       "has said so every year since 1994."},
      {"Lanthorn", "graphics, layout", "1990 - 2000",
       "Drew the frame, the font and the buttons of this demo, and every logo we ever released. Still "
       "paints with a mouse out of stubbornness. Works as an illustrator now and draws dragons for "
       "children's books, which is exactly what we always expected."},
      {"Morrow", "music", "1992 - 2000",
       "Composed the opening song and most of our soundtracks since the second winter. Owns more "
       "synthesizers than chairs. The church bell in the first song is really the bell of Zazodi, "
       "recorded on a cassette recorder at six in the morning."},
      {"Nightjar", "music", "1995 - 2000",
       "Joined after sending us a tape with twelve songs and no letter. Wrote the waltz in this demo. "
       "Only ever works at night, hence the handle, and answers every question with another song."},
      {"Pip", "music, chip tunes", "1990 - 2000",
       "Our oldest musician, and the youngest of us when he joined. Wrote the little chip tune, which is "
       "the smallest file in the whole demo and probably the best one."},
      {"Copperhead", "code, tools", "1991 - 1998",
       "Wrote our packers, loaders and the disk magazine engine. Left for university and a real job, "
       "but still sent us bug reports for this demo."},
      {"Old Man Fenwick", "swapping, mail, moral support", "1989 - 1997",
       "Ran the mail and kept in touch with half of the scene through hundreds of letters. Was thirty "
       "when the rest of us were fifteen, hence the handle. Taught us how to write a proper letter."},
      {"Little Ada", "graphics, code", "1993 - 1999",
       "Drew the best pixel art the group ever released and wrote our first texture mapper on the "
       "side. Left to study architecture and now designs real buildings, with real gates."},
      {"Mister Ninepins", "graphics, mystery", "1994 - 2000",
       "Sent us his pictures by mail from an address that changed every year. None of us has ever met "
       "him. We like to believe he is reading this."},
  };
  // Adding or removing a member changes the divisor in ChronicleYear as well, so the chronicle's
  // news can move to other members.
  return members;
}

// Greetings prints this list in its own order, three to a row, while the chronicle, the party
// reports and the personal greetings pick from it by hash. A name can therefore turn up in many
// places or only in the greetings.
const std::vector<std::string_view>& GroupNames() {
  // There are 71 names. That is not a power of two, so the remainder depends on all bits of the
  // hash and not just on the lowest ones. A name may have at most 20 characters, because Greetings
  // puts a dot and a space before it in a column of 22. One more name would make the divisor 72
  // and change most of the groups chosen elsewhere, though the text would still be the same on
  // each run.
  static const std::vector<std::string_view> names = {
      "Halcyon", "Ferrite", "Nocturne", "Quasar Lodge", "The Blue Static", "Kilowatt", "Ember",
      "Polyphase", "Mirrorball", "Driftwood", "Sable", "The Tape Crew", "Sixteen Colours", "Marzipan",
      "Cold Harbour", "Lumen", "Parallax Farm", "Hexenhaus", "Tinfoil", "Velvet Circuit", "Brass Monkeys",
      "Quiet Riot Squad", "Oxbow", "Saltmarsh", "Graphite", "Moonshiners", "Kaleidoskop", "Northlight",
      "Paper Tigers", "Glasshouse", "Redshift", "Underdog", "Blackthorn", "Cinnabar", "Wireframe",
      "Holloway", "Dust Devils", "Megahertz", "Fjordlight", "Orchard", "Siltstone", "Vagabond",
      "Thimble", "Copper Kettle", "Nightshift", "Plasmatic", "Raster Lads", "Weathervane", "Zinc",
      "Bluebottle", "Cobblestone", "Twilight Bakery", "Overtone", "Kestrel", "Pendulum", "Haystack",
      "Ironbark", "Lemonade", "Mothlight", "Quicksilver", "Rusty Nails", "Starling", "Tundra",
      "Umbra", "Vortex Club", "Wolfsbane", "Yarrow", "Zephyr", "Antler", "Bramble", "Clockwork",
  };
  // Greetings keeps this reference in a variable for its whole run, which is fine because the
  // static list outlives the call.
  return names;
}

// Has two uses: PartyReports writes one report for each entry in this order, and ChronicleYear
// picks meeting places and competitions by hash.
const std::vector<std::string_view>& PartyNames() {
  // A new entry adds a whole boxed report and also changes the divisor for the parties in the
  // chronicle. Adding it at the end leaves the existing reports at their index and so with their
  // seed; putting it in the middle gives new reports to those behind it. "Autumn Assembly of
  // Misfits" has 26 characters and just fits the release line in ChronicleYear at its widest, so a
  // longer name needs that width checked. As a box title it has ample room: 14 + 26 = 40 of 63.
  static const std::vector<std::string_view> names = {
      "The Cellar Party", "Frostbyte", "Harbour Lights", "Summer Static", "Copper Days", "Northern Noise",
      "The Barn", "Autumn Assembly of Misfits", "Snowdrift", "Midnight Market", "Kettle Party",
  };
  return names;
}

// Supplies the first word of a title. ReleaseTitle takes the plain remainder of the hash here, so
// with 16 entries the lowest four bits decide.
const std::vector<std::string_view>& TitleWordsA() {
  // The position of a word counts as well as its length. The seven-letter words Crooked and
  // Drowned stand at the odd indexes 3 and 11, where they cannot meet the type "disk magazine",
  // which needs an even hash. Moving one to an even index could make a release line in the
  // chronicle 67 columns wide, one more than Box accepts.
  static const std::vector<std::string_view> words = {
      "Pale", "Hollow", "Silent", "Crooked", "Last", "Rusty", "Amber", "Frozen", "Velvet", "Lonely",
      "Broken", "Drowned", "Quiet", "Iron", "Paper", "Winter",
  };
  return words;
}

// Supplies the second word of a title, from the hash divided by 17. A hash of 1000 gives index 8
// in the first list, and 1000 / 17 = 58 gives 58 % 16 = 10 here, so the title is "Velvet Choir".
const std::vector<std::string_view>& TitleWordsB() {
  // Seven letters is the longest here, and the widths of the chronicle and the catalogue lines are
  // worked out with that. In the catalogue there is room to spare, in the chronicle there is none
  // at the widest combination. The list need not be as long as the first one, but it must not be
  // empty.
  static const std::vector<std::string_view> words = {
      "Lantern", "Orchard", "Chapel", "Harbour", "Engine", "Garden", "Bells", "Moon", "Gate",
      "Tide", "Choir", "Candle", "Mill", "Raven", "Lake", "Clock",
  };
  // Name copies the chosen word into a string of its own, so the shared list is never changed by
  // the titles built from it.
  return words;
}

}  // namespace assetgen::nfo
