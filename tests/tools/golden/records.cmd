# A table with every kind of field the tool prints: text, date, number with
# and without decimals, logical. Record 2 is left blank but for its name,
# record 3 is deleted.
quorvel-dbf create parts.dbf --field NAME:C:12 --field ADDED:D:8 --field PRICE:N:7:2 --field STOCK:N:5 --field ACTIVE:L:1
quorvel-dbf info parts.dbf
quorvel-dbf append parts.dbf NAME=Gearbox ADDED=2024-03-05 PRICE=149.5 STOCK=12 ACTIVE=T
quorvel-dbf append parts.dbf NAME=Bolt
quorvel-dbf append parts.dbf NAME=Spring ADDED=1999-12-31 PRICE=0.25 STOCK=-3 ACTIVE=F
quorvel-dbf append parts.dbf "NAME=  Washer  " PRICE=-.5 STOCK=0 ACTIVE=False
quorvel-dbf delete parts.dbf 3
quorvel-dbf info parts.dbf
quorvel-dbf list parts.dbf
quorvel-dbf count parts.dbf
quorvel-dbf list parts.dbf --all
quorvel-dbf count parts.dbf --all

# The bytes as the format stores them: the deletion flag of record 3 and the
# date, price and stock of record 1 (header 194 bytes, records 34 bytes).
@hex parts.dbf 262 1
@hex parts.dbf 207 21

# Editing: a date emptied, a number and a logical changed; a deleted record
# cannot be edited or deleted again.
quorvel-dbf set parts.dbf 1 ADDED= PRICE=99.99 ACTIVE=F
quorvel-dbf set parts.dbf 4 NAME=Washer
quorvel-dbf list parts.dbf
quorvel-dbf set parts.dbf 3 NAME=Spring
quorvel-dbf delete parts.dbf 3
quorvel-dbf delete parts.dbf 5
quorvel-dbf count parts.dbf --all
