# Failures print the class name and the message on standard error and exit 1;
# the table keeps what it held.
quorvel-dbf create Maindb.dbf --schema main
quorvel-dbf append Maindb.dbf PRODUCT=Editor STATUS=New REPORTEDON=2024-05-02
quorvel-dbf append Maindb.dbf FOO=x
quorvel-dbf append Maindb.dbf FOO=x --name maindb2
quorvel-dbf set Maindb.dbf 1 DUE=2024-02-30
quorvel-dbf set Maindb.dbf 1 DUE=02/03/2024
quorvel-dbf set Maindb.dbf 2 STATUS=Open
quorvel-dbf delete Maindb.dbf 7
quorvel-dbf list Maindb.dbf --filter "STATUS=="
quorvel-dbf list Maindb.dbf --codepage NO-SUCH-CODEPAGE
quorvel-dbf count Maindb.dbf --all
quorvel-dbf list Maindb.dbf

# A number too wide for its field would be stored as asterisks, which read as
# no value: it is refused and nothing is written.
quorvel-dbf create stock.dbf --field ITEM:C:10 --field QTY:N:4:1
quorvel-dbf append stock.dbf ITEM=Nuts QTY=12345
quorvel-dbf append stock.dbf ITEM=Nuts QTY=ten
quorvel-dbf count stock.dbf --all
quorvel-dbf append stock.dbf ITEM=Nuts QTY=99.9
quorvel-dbf set stock.dbf 1 QTY=100
quorvel-dbf list stock.dbf

# Files that are not tables.
quorvel-dbf info missing.dbf
@text notes.dbf these are notes, not a table
quorvel-dbf info notes.dbf
quorvel-dbf create nofolder/t.dbf --field A:C:1
