#pragma once

#include <QByteArray>
#include <QSet>
#include <QTime>

#include <cstdint>
#include <vector>

namespace quorvel::engine {
class TDbfTable;
}

namespace quorvel::store {

// Identifiers of issues: ISSUEID of a main issue, SUBID of a sub-issue. An
// identifier is its prefix (the identification flag, or "s" for a sub-issue),
// then the record number the record has in its file, then the time of the save
// as six digits (14:05:09 gives 140509), all in the table's 8-bit text and at
// most kIdentifierWidth bytes. An identifier a record already holds is never
// changed; only an empty one is given a new one.
//
// Two records never share a new identifier: when the composed text is already
// held by a record of the table (after the flag was changed, or for identifiers
// typed by another tool), its tail is replaced by a counter, see uniqueIdentifier.

inline constexpr int kIdentifierWidth = 15;
// The prefix of every sub-issue identifier; not configurable.
inline constexpr char kSubIssuePrefix[] = "s";

// The prefix, the record number and the time as HHMMSS, cut to kIdentifierWidth.
QByteArray composeIdentifier(const QByteArray& prefix, std::uint32_t recordNumber,
                             const QTime& time);

// The k-th replacement (k >= 1) of a taken identifier: as much of it as leaves
// room for k's digits within kIdentifierWidth, followed by k. So "m12140509"
// gives "m121405091", "m121405092", ... and a full-width text keeps its first
// 14 characters for k = 1 to 9, its first 13 for k = 10 to 99, and so on.
QByteArray identifierVariant(const QByteArray& identifier, std::uint32_t k);

// The start every identifierVariant of `identifier` with up to kMaxCounterDigits
// digits shares with it, so one pass collecting the held identifiers with that
// start sees every one that could collide.
QByteArray variantStem(const QByteArray& identifier);
inline constexpr int kMaxCounterDigits = 7;

// `identifier` when `held` lacks it, else its first variant that `held` lacks.
// `held` needs to hold only the identifiers that begin with variantStem.
// Throws quorvel::Exception when every variant is taken.
QByteArray firstFreeIdentifier(const QByteArray& identifier, const QSet<QByteArray>& held);

// A field of a table whose values a new identifier must differ from.
struct IdentifierField {
    engine::TDbfTable* table;
    int field;
};

// The identifiers that `fields` hold and that begin with `stem`, blanks at the
// end left out. Every record of the file counts, also those the table hides
// (deleted or filtered out): a deleted main issue's sub-issues still carry its
// identifier. One pass over each (open) table's file, which keeps no more than
// the matching values; the tables' cursors do not move.
QSet<QByteArray> heldIdentifiers(const std::vector<IdentifierField>& fields,
                                 const QByteArray& stem);

// composeIdentifier made unique among the values of `fields`.
QByteArray uniqueIdentifier(const QByteArray& prefix, std::uint32_t recordNumber, const QTime& time,
                            const std::vector<IdentifierField>& fields);

// OK's identifier step, on a record in edit or insert state: when the record's
// identifier field reads empty, writes uniqueIdentifier for it there, the
// record number being the one Post gives a record being inserted (the file's
// record count plus one) or the edited record's own. An identifier the record
// holds is never changed. Gives the identifier the record carries afterwards.
QByteArray writeIdentifierIfEmpty(engine::TDbfTable& table, int field, const QByteArray& prefix,
                                  const QTime& time, const std::vector<IdentifierField>& fields);

}  // namespace quorvel::store
