-- Tables of the delivered cheque.db. The build turns this file and rows.sql
-- into the database; the text is stored as bytes of code page 1256, as the
-- program writes it. Dates are Solar Hijri texts yyyymmdd; flags are 1 and 0.

create table users (
  userid text primary key not null,
  pass   text not null check (length(pass) = 48)
);

create table parameter (
  var_name  text primary key not null,
  var_value text
);

create table bank (
  bank_code integer primary key not null,
  bank_name text not null,
  active    integer not null default 1 check (active in (0, 1)),
  add_user  text,
  add_date  text,
  chg_user  text,
  chg_date  text
);

create table cheque_def (
  id                integer primary key not null,
  bank_code         integer not null unique references bank (bank_code),
  descr             text not null,
  width             real not null,
  height            real not null,
  image_file        text default 'خالي.jpg',
  active            integer not null default 1 check (active in (0, 1)),
  paper_type        text not null default 'A4',
  paper_orientation text not null default 'l',
  toman             integer not null default 0 check (toman in (0, 1)),

  date_left real, date_top real, date_width real, date_height real,
  date_backcolor integer, date_font text,

  date2_left real, date2_top real, date2_width real, date2_height real,
  date2_backcolor integer, date2_font text,
  date2_summary integer not null default 0 check (date2_summary in (0, 1)),
  date2_roz     integer not null default 0 check (date2_roz in (0, 1)),
  date2_mah     integer not null default 0 check (date2_mah in (0, 1)),
  date2_sal     integer not null default 0 check (date2_sal in (0, 1)),

  vajh_left real, vajh_top real, vajh_width real, vajh_height real,
  vajh_backcolor integer, vajh_font text,
  vajh_end text default '***/',

  mablag_left real, mablag_top real, mablag_width real, mablag_height real,
  mablag_backcolor integer, mablag_font text,
  mablag_end text default 'تمام/****',

  mablag2_left real, mablag2_top real, mablag2_width real, mablag2_height real,
  mablag2_backcolor integer, mablag2_font text,
  mablag2_end text default '***/',

  perfraj_left real, perfraj_top real, perfraj_width real, perfraj_height real,
  perfraj_backcolor integer, perfraj_font text,
  perfraj_end text default ' RLS',
  perfraj_visible integer not null default 0 check (perfraj_visible in (0, 1)),

  havale_left real, havale_top real, havale_width real, havale_height real,
  havale_backcolor integer, havale_font text,
  havale_visible integer not null default 1 check (havale_visible in (0, 1)),

  ghalam_left real, ghalam_top real, ghalam_width real, ghalam_height real,
  ghalam_backcolor integer, ghalam_font text,
  ghalam_visible integer not null default 0 check (ghalam_visible in (0, 1)),

  add_user text,
  add_date text,
  chg_user text,
  chg_date text
);

create table bank_acc (
  bank_acc  integer primary key not null,
  descr     text,
  acc_no    text,
  bank_code integer references bank (bank_code),
  chq_id    integer references cheque_def (id)
);
create index bank_acc_bank_code on bank_acc (bank_code);
create index bank_acc_chq_id on bank_acc (chq_id);

create table cheque_book (
  id        text primary key not null,
  perfix    text,
  chq_no    text,
  tran_date text,
  chq_date  text,
  with_date integer not null default 1 check (with_date in (0, 1)),
  amount    real not null check (amount > 0),
  vajh      text,
  hamel     integer not null default 0 check (hamel in (0, 1)),
  bank_id   integer not null references bank (bank_code),
  add_user  text,
  add_date  text,
  chg_user  text,
  chg_date  text
);
create index cheque_book_chq_no on cheque_book (chq_no);
create index cheque_book_bank_id on cheque_book (bank_id);
-- The next register number is looked for by the length of the stored numbers
-- and then by their text under the prefix: a few searches of this index,
-- whatever the number of rows.
create index cheque_book_id_length on cheque_book (length(id), id);

create table tran_setup (
  ref_name   text primary key not null,
  auto       text,
  key_str    text not null,
  tran_table text not null,
  tran_field text not null
);

create table popup (
  field_name            text not null,
  form_name             text not null,
  popup_sql             text not null,
  default_column        integer not null default 1,
  default_search_column integer not null default 1,
  window_width          integer not null default 0,
  window_height         integer not null default 0,
  auto_width            integer not null default 0,
  column_widths         text,
  form_caption          text,
  form_link             text,
  primary key (field_name, form_name)
);

create table organization (
  org_id   integer primary key not null,
  org_name text,
  logo     blob
);

create table tip (
  id  integer primary key not null,
  tip text not null
);
