// No include guard: messages.h includes this table twice, once for the ids and once for the texts.
// TIVORN_MESSAGE(id, English, Japanese); the Japanese is for users of Japanese Windows (polite
// form, Windows' own terms). Keep the verdict words meaning the same in both languages.

TIVORN_MESSAGE(UsageErrorPrefix, L"tivorn_host: {0}", L"tivorn_host: {0}")
TIVORN_MESSAGE(OutOfMemory, L"tivorn_host: out of memory", L"tivorn_host: メモリが不足しています")

// commands

// windows
// The verdict words, the same in both languages: MAIL CLIENT = メール クライアント, not it = 対象外,
// near miss = 惜しい例, the marker <== Retreive posts here = <== Retreive の送り先.
TIVORN_MESSAGE(VerdictMailClient, L"MAIL CLIENT", L"メール クライアント")
TIVORN_MESSAGE(VerdictNotIt, L"not it", L"対象外")
TIVORN_MESSAGE(VerdictNearMiss, L"near miss", L"惜しい例")
TIVORN_MESSAGE(TargetMarker, L"<== Retreive posts here", L"<== Retreive の送り先")
