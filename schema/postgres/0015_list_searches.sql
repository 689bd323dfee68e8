-- Searches of the document lists by partner name ("包含" on ClientName) can count their
-- matches over these indexes alone instead of over every column of every head. (The
-- goods view stays: the server leaves out its outer join when the type name is not
-- used.)
create index IX_Yw_SaHead_ClientName on Yw_SaHead(ClientName);
create index IX_Yw_InHead_ClientName on Yw_InHead(ClientName);
