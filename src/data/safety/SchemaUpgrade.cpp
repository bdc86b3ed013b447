#include "SchemaUpgrade.h"

#include "ServerStatements.h"

#include "platform/db/SqlDatabase.h"
#include "platform/db/SqlQuery.h"

namespace {

const QString kStepParameter = u"schema_step"_qs;

} // namespace

const QList<SchemaStep> &SchemaSteps()
{
    static const QList<SchemaStep> steps{
        // Databases delivered before the register numbers were looked up by
        // their length lack the index that keeps that search short.
        {1, u"create index if not exists cheque_book_id_length on cheque_book (length(id), id);"_qs},
        // Accounts with their Sheba numbers, the cheque books received for
        // them and their leaves, and what the Sayad system asks of each
        // issued cheque: its identifier, the payee's ID, its registration
        // and its status with the history of its changes. A cheque without a
        // status is an issued one.
        {2, uR"(
alter table bank_acc add column sheba text;
alter table bank_acc add column add_user text;
alter table bank_acc add column add_date text;
alter table bank_acc add column chg_user text;
alter table bank_acc add column chg_date text;

create table leaf_book (
  book_id       integer primary key not null,
  bank_acc      integer not null references bank_acc (bank_acc),
  perfix        text,
  first_no      integer not null check (first_no > 0),
  last_no       integer not null,
  received_date text,
  add_user      text,
  add_date      text,
  chg_user      text,
  chg_date      text,
  check (last_no >= first_no)
);
create index leaf_book_bank_acc on leaf_book (bank_acc);

create table leaf_mark (
  book_id   integer not null references leaf_book (book_id) on delete cascade,
  leaf_no   integer not null,
  mark      text not null check (mark in ('spoiled', 'voided')),
  reason    text,
  mark_date text not null,
  mark_user text,
  primary key (book_id, leaf_no)
);

alter table cheque_book add column bank_acc integer references bank_acc (bank_acc);
alter table cheque_book add column book_id integer references leaf_book (book_id);
alter table cheque_book add column leaf_no integer;
alter table cheque_book add column sayad_id text;
alter table cheque_book add column payee_id text;
alter table cheque_book add column sayad_registered integer check (sayad_registered in (0, 1));
alter table cheque_book add column sayad_date text;
alter table cheque_book add column status text
  check (status in ('issued', 'delivered', 'cleared', 'returned', 'voided'));
create unique index cheque_book_sayad_id on cheque_book (sayad_id) where sayad_id is not null;
create unique index cheque_book_leaf on cheque_book (book_id, leaf_no) where book_id is not null;
create index cheque_book_chq_date on cheque_book (chq_date);

create table cheque_status (
  id          integer primary key not null,
  cheque_id   text not null references cheque_book (id) on delete cascade,
  status      text not null check (status in ('issued', 'delivered', 'cleared', 'returned', 'voided')),
  status_date text not null,
  status_user text,
  note        text
);
create index cheque_status_cheque on cheque_status (cheque_id);
)"_qs},
        // Printing at scale: each printer's feed error measured with the
        // calibration page, and the log of every cheque printed. A log row
        // outlives its cheque.
        {3, uR"(
create table printer_offset (
  printer  text primary key not null,
  dx       integer not null default 0,
  dy       integer not null default 0,
  chg_user text,
  chg_date text
);

create table print_log (
  id         integer primary key not null,
  cheque_id  text references cheque_book (id) on delete set null,
  layout_id  integer,
  amount     real,
  payee      text,
  output     text not null,
  options    text,
  dx         integer not null default 0,
  dy         integer not null default 0,
  source     text not null check (source in ('designer', 'batch', 'cli')),
  print_user text,
  print_date text not null,
  print_time text not null
);
create index print_log_cheque on print_log (cheque_id);
)"_qs},
        // The delivered tips of the day, told as the windows behave: Esc
        // leaves an edit as it is («انصراف» abandons it), Insert and F2 act
        // on a register's list, the lists close with Esc, F1 opens the help
        // of every window.
        {4, uR"(
update tip set tip = 'در پنجره‌هاي ثبت (بانک، حساب بانکي، دسته چک، تنظيم چک و صدور چک) کليد Insert در فهرست يک رديف تازه باز مي‌کند و Ctrl+S آن را ذخيره مي‌کند. براي رها کردن ويرايش نيمه‌تمام دکمه «انصراف» را بزنيد؛ کليد Esc در صفحه ويرايش کاري نمي‌کند.' where id = 4;
update tip set tip = 'در فهرست بانک‌ها، حساب‌هاي بانکي، دسته چک‌ها و چک‌هاي صادر شده، براي ويرايش رديف انتخاب شده کليد F2 را بزنيد، و براي خواندن دوباره فهرست از پايگاه داده کليد F5 را.' where id = 5;
update tip set tip = 'در پنجره‌هاي ثبت، Ctrl+Delete رديف انتخاب شده در فهرست را پس از پرسش حذف مي‌کند و Ctrl+F4 پنجره را مي‌بندد. پنجره‌هاي «چک هاي سررسيد»، «تنظيم چاپگر» و «گزارش چاپ» با Esc بسته مي‌شوند.' where id = 6;
update tip set tip = 'فهرست بانک‌ها و چک‌ها را مي‌توانيد با دکمه «Excel» به يک فايل اکسل بفرستيد و در آن‌جا مرتب يا جمع بزنيد.' where id = 15;
update tip set tip = 'راهنماي کامل نرم افزار با زدن «راهنماي استفاده از نرم افزار» در صفحه اصلي باز مي‌شود، و در هر پنجره کليد F1 (و در پنجره‌هاي ثبت دکمه «راهنما») بخش راهنماي همان پنجره را نشان مي‌دهد.' where id = 17;
)"_qs},
        // The footer of the issued cheques counts them and adds up their
        // amounts; this index holds the amounts in a small part of the
        // table's pages, so the footer reads it instead of every row.
        {5, u"create index if not exists cheque_book_amount on cheque_book (amount);"_qs},
        // The Sayad era: the reasons for payment the Sayad system knows, the
        // type of the payee's ID, digital cheques (no leaf, never printed),
        // the Sayad state of a cheque with the values it was registered with
        // (printing a registered cheque prints those), and the history of
        // its Sayad states. A cheque of no kind is a paper one; one without
        // a Sayad state has not been registered.
        {6, uR"(
create table sayad_reason (
  code   text primary key not null,
  reason text not null,
  active integer not null default 1 check (active in (0, 1))
);
insert into sayad_reason (code, reason) values
('POSA', 'واريز حقوق'),
('IOSP', 'امور بيمه خدمات'),
('HIPA', 'امور درماني'),
('ISAP', 'امور سرمايه گذاري و بورس'),
('FXAP', 'امور ارزي در چارچوب ضوابط و مقررات'),
('DRPA', 'پرداخت قرض و تاديه ديون'),
('RTAP', 'امور بازنشستگي'),
('MPTP', 'معاملات اموال منقول'),
('IMPT', 'معاملات اموال غير منقول'),
('LMAP', 'مديريت نقدينگي'),
('CDAP', 'عوارض گمرکي'),
('TCAP', 'تسويه مالياتي'),
('GEAC', 'ساير خدمات دولتي'),
('LRPA', 'تسهيلات و تعهدات'),
('CCPA', 'توديع وثيقه'),
('GPAC', 'هزينه عمومي و امور روزمره'),
('CPAC', 'کمکهاي خيريه'),
('GPPC', 'خريد کالا'),
('SPAC', 'خريد خدمات');

alter table cheque_book add column reason_code text references sayad_reason (code);
alter table cheque_book add column payee_id_type text check (payee_id_type in ('natural', 'legal', 'foreign'));
alter table cheque_book add column cheque_kind text check (cheque_kind in ('paper', 'digital'));
alter table cheque_book add column sayad_state text
  check (sayad_state in ('registered', 'confirmed', 'rejected', 'transferred', 'cleared', 'returned'));
alter table cheque_book add column reg_amount integer;
alter table cheque_book add column reg_chq_date text;
alter table cheque_book add column reg_vajh text;
alter table cheque_book add column reg_payee_id text;
alter table cheque_book add column reg_payee_id_type text;
alter table cheque_book add column reg_reason_code text;
create index cheque_book_sayad_state on cheque_book (sayad_state);

create table sayad_state_log (
  id             integer primary key not null,
  cheque_id      text not null references cheque_book (id) on delete cascade,
  state          text not null check (state in ('registered', 'unregistered', 'confirmed', 'rejected',
                                                'transferred', 'cleared', 'returned')),
  state_date     text not null,
  state_time     text,
  state_user     text,
  note           text,
  holder_name    text,
  holder_id      text,
  holder_id_type text check (holder_id_type in ('natural', 'legal', 'foreign')),
  reason_code    text
);
create index sayad_state_log_cheque on sayad_state_log (cheque_id);
)"_qs},
        // The cheques the business receives: who drew them, on which bank,
        // their Sayad identifier (one received cheque each), the drawer's
        // credit colour at receipt and whether a colour worse than the
        // business accepts was taken on whose word, the Sayad confirmation,
        // and where each stands (in hand, deposited to one of our accounts,
        // cleared, returned, transferred, given back) with the history of
        // its moves. A deposit list keeps the cheques deposited together; an
        // opening balance per account starts the cash-flow line. The worst
        // colour taken without a question is the business's, for every clerk.
        {7, uR"(
insert into parameter (var_name, var_value) values ('worst_accepted_colour', 'yellow');

create table deposit_slip (
  id           integer primary key not null,
  bank_acc     integer not null references bank_acc (bank_acc),
  deposit_date text not null,
  deposit_user text,
  cheque_count integer not null,
  total        integer not null
);

create table received_cheque (
  id                   integer primary key not null,
  drawer_name          text not null,
  drawer_id            text,
  drawer_id_type       text check (drawer_id_type in ('natural', 'legal', 'foreign')),
  bank_code            integer references bank (bank_code),
  branch               text,
  serial               text,
  sayad_id             text,
  amount               integer not null check (amount > 0),
  with_date            integer not null default 1 check (with_date in (0, 1)),
  due_date             text,
  received_date        text not null,
  received_from        text,
  reason_code          text references sayad_reason (code),
  note                 text,
  credit_colour        text check (credit_colour in ('white', 'yellow', 'orange', 'brown', 'red')),
  enquiry_date         text,
  colour_accepted_user text,
  colour_accepted_date text,
  confirmation         text check (confirmation in ('confirmed', 'rejected')),
  confirm_reason       text,
  confirm_date         text,
  confirm_user         text,
  status               text not null default 'in_hand'
                       check (status in ('in_hand', 'deposited', 'cleared', 'returned', 'transferred', 'given_back')),
  status_date          text,
  bank_acc             integer references bank_acc (bank_acc),
  deposit_id           integer references deposit_slip (id),
  add_user             text,
  add_date             text,
  chg_user             text,
  chg_date             text
);
create unique index received_cheque_sayad_id on received_cheque (sayad_id) where sayad_id is not null;
create index received_cheque_due_date on received_cheque (due_date);
create index received_cheque_amount on received_cheque (amount);
create index received_cheque_status on received_cheque (status);
create index received_cheque_deposit on received_cheque (deposit_id);

create table received_cheque_log (
  id             integer primary key not null,
  cheque_id      integer not null references received_cheque (id) on delete cascade,
  status         text not null
                 check (status in ('in_hand', 'deposited', 'cleared', 'returned', 'transferred', 'given_back')),
  status_date    text not null,
  status_time    text,
  status_user    text,
  note           text,
  bank_acc       integer,
  deposit_id     integer,
  return_reason  text,
  holder_name    text,
  holder_id      text,
  holder_id_type text check (holder_id_type in ('natural', 'legal', 'foreign')),
  reason_code    text
);
create index received_cheque_log_cheque on received_cheque_log (cheque_id);

create table cash_opening (
  bank_acc integer primary key not null references bank_acc (bank_acc) on delete cascade,
  amount   integer not null
);
)"_qs},
        // The due list both ways reads its rows in the order of these keys
        // (the day, the side, the register number), written exactly as the
        // list writes them, so that its first page costs a few index steps
        // however many cheques fall due.
        {8, uR"(
create index cheque_book_due_key on cheque_book ((chq_date || '|i|' || id));
create index received_cheque_due_key on received_cheque ((due_date || '|r|' || printf('%010d', id)));
)"_qs},
        // The open cheques' money of each day, kept by the tables' own
        // triggers as cheques are written, moved and deleted: what goes out
        // (the issued cheques the due list shows) and what comes in (the
        // received cheques in hand or deposited), each day's count, sum in
        // whole Rials and how many of its amounts are no whole Rials below
        // 10^15. The cash flow and the due list's sums of each day read these
        // few rows instead of every open cheque.
        {9, uR"(
create table due_day_sum (
  side      text not null check (side in ('in', 'out')),
  due_date  text not null,
  cheques   integer not null,
  amount    integer not null,
  unreadable integer not null,
  primary key (side, due_date)
) without rowid;

create trigger cheque_book_due_insert after insert on cheque_book begin
  insert into due_day_sum (side, due_date, cheques, amount, unreadable)
  select 'out', new.chq_date, 1, cast(new.amount as integer),
    new.amount <> cast(new.amount as integer) or new.amount > 999999999999999
  where new.with_date = 1 and new.chq_date is not null and coalesce(new.status, 'issued') not in ('voided', 'cleared')
  on conflict (side, due_date) do update set cheques = cheques + 1, amount = amount + excluded.amount,
    unreadable = unreadable + excluded.unreadable;
end;
create trigger cheque_book_due_delete after delete on cheque_book begin
  update due_day_sum set cheques = cheques - 1, amount = amount - cast(old.amount as integer),
    unreadable = unreadable - (old.amount <> cast(old.amount as integer) or old.amount > 999999999999999)
  where side = 'out' and due_date = old.chq_date and old.with_date = 1 and old.chq_date is not null and coalesce(old.status, 'issued') not in ('voided', 'cleared');
  delete from due_day_sum where side = 'out' and due_date = old.chq_date and cheques = 0;
end;
create trigger cheque_book_due_update after update of chq_date, with_date, status, amount on cheque_book begin
  update due_day_sum set cheques = cheques - 1, amount = amount - cast(old.amount as integer),
    unreadable = unreadable - (old.amount <> cast(old.amount as integer) or old.amount > 999999999999999)
  where side = 'out' and due_date = old.chq_date and old.with_date = 1 and old.chq_date is not null and coalesce(old.status, 'issued') not in ('voided', 'cleared');
  delete from due_day_sum where side = 'out' and due_date = old.chq_date and cheques = 0;
  insert into due_day_sum (side, due_date, cheques, amount, unreadable)
  select 'out', new.chq_date, 1, cast(new.amount as integer),
    new.amount <> cast(new.amount as integer) or new.amount > 999999999999999
  where new.with_date = 1 and new.chq_date is not null and coalesce(new.status, 'issued') not in ('voided', 'cleared')
  on conflict (side, due_date) do update set cheques = cheques + 1, amount = amount + excluded.amount,
    unreadable = unreadable + excluded.unreadable;
end;
insert into due_day_sum (side, due_date, cheques, amount, unreadable)
select 'out', chq_date, count(*), sum(cast(amount as integer)), sum(amount <> cast(amount as integer) or amount > 999999999999999)
from cheque_book where cheque_book.with_date = 1 and cheque_book.chq_date is not null and coalesce(cheque_book.status, 'issued') not in ('voided', 'cleared') group by chq_date;

create trigger received_cheque_due_insert after insert on received_cheque begin
  insert into due_day_sum (side, due_date, cheques, amount, unreadable)
  select 'in', new.due_date, 1, cast(new.amount as integer),
    new.amount <> cast(new.amount as integer) or new.amount > 999999999999999
  where new.with_date = 1 and new.due_date is not null and new.status in ('in_hand', 'deposited')
  on conflict (side, due_date) do update set cheques = cheques + 1, amount = amount + excluded.amount,
    unreadable = unreadable + excluded.unreadable;
end;
create trigger received_cheque_due_delete after delete on received_cheque begin
  update due_day_sum set cheques = cheques - 1, amount = amount - cast(old.amount as integer),
    unreadable = unreadable - (old.amount <> cast(old.amount as integer) or old.amount > 999999999999999)
  where side = 'in' and due_date = old.due_date and old.with_date = 1 and old.due_date is not null and old.status in ('in_hand', 'deposited');
  delete from due_day_sum where side = 'in' and due_date = old.due_date and cheques = 0;
end;
create trigger received_cheque_due_update after update of due_date, with_date, status, amount on received_cheque begin
  update due_day_sum set cheques = cheques - 1, amount = amount - cast(old.amount as integer),
    unreadable = unreadable - (old.amount <> cast(old.amount as integer) or old.amount > 999999999999999)
  where side = 'in' and due_date = old.due_date and old.with_date = 1 and old.due_date is not null and old.status in ('in_hand', 'deposited');
  delete from due_day_sum where side = 'in' and due_date = old.due_date and cheques = 0;
  insert into due_day_sum (side, due_date, cheques, amount, unreadable)
  select 'in', new.due_date, 1, cast(new.amount as integer),
    new.amount <> cast(new.amount as integer) or new.amount > 999999999999999
  where new.with_date = 1 and new.due_date is not null and new.status in ('in_hand', 'deposited')
  on conflict (side, due_date) do update set cheques = cheques + 1, amount = amount + excluded.amount,
    unreadable = unreadable + excluded.unreadable;
end;
insert into due_day_sum (side, due_date, cheques, amount, unreadable)
select 'in', due_date, count(*), sum(cast(amount as integer)), sum(amount <> cast(amount as integer) or amount > 999999999999999)
from received_cheque where received_cheque.with_date = 1 and received_cheque.due_date is not null and received_cheque.status in ('in_hand', 'deposited') group by due_date;
)"_qs,
         // The server's triggers call functions; the arithmetic is the
         // file's: whole Rials cut toward zero, the day's row gone at zero.
         uR"(
create table due_day_sum (
  side      text not null check (side in ('in', 'out')),
  due_date  text not null,
  cheques   bigint not null,
  amount    bigint not null,
  unreadable bigint not null,
  primary key (side, due_date)
);
create function due_day_whole(p_amount double precision) returns bigint language sql immutable as $$
  select cast(trunc(least(p_amount, 9.2e18)) as bigint) $$;
create function due_day_unreadable(p_amount double precision) returns bigint language sql immutable as $$
  select case when p_amount <> trunc(p_amount) or p_amount > 999999999999999 then 1 else 0 end::bigint $$;
create function due_day_add(p_side text, p_date text, p_amount double precision) returns void language sql as $$
  insert into due_day_sum (side, due_date, cheques, amount, unreadable)
  values (p_side, p_date, 1, due_day_whole(p_amount), due_day_unreadable(p_amount))
  on conflict (side, due_date) do update set cheques = due_day_sum.cheques + 1,
    amount = due_day_sum.amount + excluded.amount, unreadable = due_day_sum.unreadable + excluded.unreadable $$;
create function due_day_remove(p_side text, p_date text, p_amount double precision) returns void language sql as $$
  update due_day_sum set cheques = cheques - 1, amount = amount - due_day_whole(p_amount),
    unreadable = unreadable - due_day_unreadable(p_amount)
  where side = p_side and due_date = p_date;
  delete from due_day_sum where side = p_side and due_date = p_date and cheques = 0 $$;
create function cheque_book_due() returns trigger language plpgsql as $$
begin
  if tg_op in ('UPDATE', 'DELETE') and old.with_date = 1 and old.chq_date is not null
     and coalesce(old.status, 'issued') not in ('voided', 'cleared') then
    perform due_day_remove('out', old.chq_date, old.amount);
  end if;
  if tg_op in ('UPDATE', 'INSERT') and new.with_date = 1 and new.chq_date is not null
     and coalesce(new.status, 'issued') not in ('voided', 'cleared') then
    perform due_day_add('out', new.chq_date, new.amount);
  end if;
  return null;
end $$;
create trigger cheque_book_due after insert or delete or update of chq_date, with_date, status, amount
  on cheque_book for each row execute function cheque_book_due();
create function received_cheque_due() returns trigger language plpgsql as $$
begin
  if tg_op in ('UPDATE', 'DELETE') and old.with_date = 1 and old.due_date is not null
     and old.status in ('in_hand', 'deposited') then
    perform due_day_remove('in', old.due_date, old.amount);
  end if;
  if tg_op in ('UPDATE', 'INSERT') and new.with_date = 1 and new.due_date is not null
     and new.status in ('in_hand', 'deposited') then
    perform due_day_add('in', new.due_date, new.amount);
  end if;
  return null;
end $$;
create trigger received_cheque_due after insert or delete or update of due_date, with_date, status, amount
  on received_cheque for each row execute function received_cheque_due();
)"_qs + ServerDaySumsFill()},
        // Passwords kept strongly: Argon2id with a salt of its own in
        // pass_hash; pass then holds a text no digest equals. A password kept
        // before is stored anew at its first good login.
        {10, u"alter table users add column pass_hash text;"_qs},
        // Users with roles: an administrator, a clerk or a signer, each
        // user enabled or disabled, and the audit the other tables have.
        // Every user there was could do everything, so each becomes an
        // administrator. An account may carry a ceiling in Rials above which
        // its cheques print only once approved; who approved a cheque and
        // when is kept beside it.
        {11, uR"(
alter table users add column role text check (role in ('admin', 'clerk', 'signer'));
alter table users add column disabled integer check (disabled in (0, 1));
alter table users add column add_user text;
alter table users add column add_date text;
alter table users add column chg_user text;
alter table users add column chg_date text;
update users set role = 'admin', disabled = 0;
alter table bank_acc add column approval_ceiling integer check (approval_ceiling >= 0);
alter table cheque_book add column approved_user text;
alter table cheque_book add column approved_date text;
)"_qs},
    };
    return steps;
}

int NewestSchemaStep()
{
    return SchemaSteps().isEmpty() ? 0 : SchemaSteps().constLast().number;
}

int SchemaStepOf(SqlDatabase &database)
{
    SqlQuery query(database);
    query.prepare(u"select var_value from parameter where var_name = :name"_qs);
    query.bindValue(u":name"_qs, kStepParameter);
    return query.next() ? query.value(0).toString().toInt() : 0;
}

bool SchemaUpgradeNeeded(SqlDatabase &database)
{
    return SchemaStepOf(database) < NewestSchemaStep();
}

void UpgradeSchema(SqlDatabase &database, int upTo)
{
    for (const SchemaStep &step : SchemaSteps()) {
        if (step.number <= SchemaStepOf(database) || step.number > upTo)
            continue;
        SqlTransaction transaction(database);
        if (database.isServer()) {
            database.lockForNumbering(kStepParameter);
            if (step.number <= SchemaStepOf(database))
                continue;
            database.execute(step.serverStatements.isEmpty() ? ServerStatements(step.statements)
                                                             : step.serverStatements);
        } else {
            database.execute(step.statements);
        }
        SqlQuery record(database);
        record.prepare(u"delete from parameter where var_name = :name"_qs);
        record.bindValue(u":name"_qs, kStepParameter);
        record.exec();
        record.prepare(u"insert into parameter (var_name, var_value) values (:name, :value)"_qs);
        record.bindValue(u":name"_qs, kStepParameter);
        record.bindValue(u":value"_qs, QString::number(step.number));
        record.exec();
        record.close();
        transaction.commit();
    }
}
