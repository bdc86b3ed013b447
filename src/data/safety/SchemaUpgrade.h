#pragma once

#include <QList>
#include <QString>

class SqlDatabase;

// The program's own growth of the schema, beyond the tables it was first
// delivered with: numbered steps, each a few statements, applied in order.
// The step a database has reached is the parameter row "schema_step" (no row:
// step 0). The delivered database is built at the newest step. Existing
// tables only gain new nullable columns; new data goes into new tables.
struct SchemaStep
{
    int number = 0;
    QString statements;
    // The step on the database server where its statements must be said
    // otherwise (triggers); empty: ServerStatements(statements).
    QString serverStatements = {};
};

const QList<SchemaStep> &SchemaSteps();
int NewestSchemaStep();

// The step the database has reached.
int SchemaStepOf(SqlDatabase &database);
bool SchemaUpgradeNeeded(SqlDatabase &database);

// Applies every step above the database's, each in one transaction that also
// records it, so a step is either wholly there or not at all. On the server
// each step takes a lock first and reads the database's step again under it,
// so that two programs starting at once upgrade once. A failing step
// throws DatabaseError; the steps before it stay. A database at a step newer
// than this program's is left as it is. `upTo` stops at an older step (the
// tests build the databases of earlier versions with it).
void UpgradeSchema(SqlDatabase &database, int upTo = NewestSchemaStep());
