// Schema and sample data of the server's database. Media columns hold paths below the content
// tree ("/QelShuXue/..."); replies turn them into full addresses on the server's public base.
#pragma once
#include "Store.h"

namespace devserver {

bool CreateSchema(Store& store);
// Fills cases, teachers and sample ratings when the database has none (a fresh database).
void SeedWhenEmpty(Store& store);
// Replaces the cases of one kind (1 strabismus, 2 amblyopia) by `count` generated sample rows.
void SeedCases(Store& store, int type, int count);
// Drops everything that requests added (users, codes, tokens, leads, ratings, click logs, error
// reports) and puts the sample data back.
void ResetData(Store& store);

}  // namespace devserver
