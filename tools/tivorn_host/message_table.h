// No include guard: messages.h includes this table twice, once for the ids and once for the texts.
// TIVORN_MESSAGE(id, English, Japanese); the Japanese is for users of Japanese Windows (polite
// form, Windows' own terms). Keep the verdict words meaning the same in both languages.

TIVORN_MESSAGE(UsageErrorPrefix, L"tivorn_host: {0}", L"tivorn_host: {0}")
TIVORN_MESSAGE(OutOfMemory, L"tivorn_host: out of memory", L"tivorn_host: メモリが不足しています")
